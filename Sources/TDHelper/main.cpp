// The privileged helper daemon: started as root by the service manager when the application
// connects to its socket; serves moves in the system's plug-in folders, its version and its self
// test; exits when the application on disk is a newer build and no request is running.

#include "TDHelperKit/HelperConstants.hpp"
#include "TDHelperKit/HelperDaemon.hpp"
#include "TDHelperKit/HelperDaemonOptions.hpp"
#include "TDPlatform/LogSyslog.hpp"
#include "TDPlatform/Process.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

td::SocketListener listeningSocket(const td::HelperDaemonOptions& options) {
    if (auto passed = td::SocketListener::fromActivation()) {
        return std::move(*passed);
    }
    return td::SocketListener::bind(options.socketPath, 0666);
}

int serve(const td::HelperDaemonOptions& options, const char* programName) {
    td::SocketListener listener = listeningSocket(options);
    const td::FileURL executable(td::process::currentExecutable().value_or(programName));
    auto stamp = std::make_shared<td::HelperBundleStamp>(
        td::HelperBundleStamp::bundleVersion(executable),
        [executable] { return td::HelperBundleStamp::bundleVersion(executable); });
    const td::HelperDaemon::Timing timing;
    auto queue = std::make_shared<td::HelperExitQueue>();
    td::ListenerDelegate delegate({
        std::move(stamp),
        td::HelperDaemon::makeIdleExit(queue, timing.exitDelay),
        std::make_shared<td::ExecutablePeerRequirement>(options.clientExecutable),
        options.system,
        std::make_shared<td::SyslogLogger>(std::string(td::HelperConstants::machServiceName), "moves"),
    });
    td::HelperDaemon daemon(std::move(delegate), std::move(listener), std::move(queue), timing);
    return daemon.run();
}

} // namespace

int main(int argc, char** argv) {
    const auto options = td::HelperDaemonOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fputs(td::HelperDaemonOptions::usage.data(), stderr);
        return 64;
    }
    try {
        // Connection threads may still wait for a request: end without running destructors.
        std::quick_exit(serve(*options, argv[0]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "TDHelper: %s\n", error.what());
        return 1;
    }
}
