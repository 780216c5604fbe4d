#pragma once
// The daemon started as a real process the way systemd starts it: its listening socket passed
// as descriptor 3 with LISTEN_FDS and LISTEN_PID, its executable in a temporary bundle whose
// "Info.plist" a test can change, and a temporary system tree.

#include "Support/ChildProcess.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/PropertyList.hpp"
#include "TDPlatform/SocketListener.hpp"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace td::testing {

class DaemonProcess {
public:
    enum class Start {
        activated, // the listening socket passed as systemd passes it
        byHand,    // no socket passed: the daemon binds its own at `socketPath()`
    };

    /// Lays out the bundle (version "1"), the socket and the system tree (in the folder
    /// `systemName`); `client` is the only executable the daemon serves.
    explicit DaemonProcess(const std::string& client, Start mode = Start::activated,
                           std::string systemName = "system")
        : systemName_(std::move(systemName)) {
        ::chmod(folder_.url().path().c_str(), 0755);
        folder_.makeFolder("app/bin");
        std::error_code error;
        std::filesystem::create_hard_link(TD_BINARY_DIR "/bin/TDHelper", executable(), error);
        if (error) {
            std::filesystem::copy_file(TD_BINARY_DIR "/bin/TDHelper", executable());
        }
        setBundleVersion("1");
        folder_.makeFolder("run");
        ::chmod(folder_.url().appending("run").path().c_str(), 0755);
        if (mode == Start::activated) {
            listener_.emplace(SocketListener::bind(socketPath(), 0666));
        }
        start(client);
    }

    ~DaemonProcess() {
        if (!exitStatus_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    const TemporaryFolder& folder() const { return folder_; }
    std::string socketPath() const { return (folder_ / "run/helper.sock").path(); }
    std::string executable() const { return (folder_ / "app/bin/TDHelper").path(); }
    FileURL system() const { return folder_ / systemName_; }
    std::string path(std::string_view relative) const { return system().appending(relative).path(); }

    void setBundleVersion(const std::string& version) const {
        folder_.writeFile("app/Info.plist",
                          propertyList::toXML(PlistValue(PlistDictionary{{"CFBundleVersion", version}})));
    }

    bool isRunning() {
        poll(std::chrono::milliseconds(0));
        return !exitStatus_;
    }

    /// Ends the daemon at once, as a crash or the system would.
    void kill() {
        if (!exitStatus_) {
            ::kill(pid_, SIGKILL);
            poll(std::chrono::seconds(5));
        }
    }

    /// The exit status once the process has ended within `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        poll(timeout);
        return exitStatus_;
    }

private:
    void start(const std::string& client) {
        const std::string system = this->system().path();
        std::filesystem::create_directories(system);
        std::vector<std::string> arguments{"TDHelper", "--system", system, "--client", client};
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "LISTEN_", 7) != 0) {
                environment.emplace_back(*entry);
            }
        }
        if (!listener_) {
            arguments.insert(arguments.end(), {"--socket", socketPath()});
        }
        environment.emplace_back("LISTEN_FDS=1");
        environment.emplace_back("LISTEN_PID=" + std::string(20, ' ')); // filled in by the child
        std::vector<char*> argv;
        for (auto& text : arguments) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& text : environment) {
            envp.push_back(text.data());
        }
        envp.push_back(nullptr);
        char* pidText = environment.back().data() + std::strlen("LISTEN_PID=");
        if (!listener_) {
            envp.resize(envp.size() - 3); // neither LISTEN_FDS nor LISTEN_PID
            envp.push_back(nullptr);
        }
        const int listening = listener_ ? listener_->fd() : -1;
        const std::string program = executable();

        pid_ = forkSingleThreaded();
        if (pid_ == 0) {
            // Only async-signal-safe calls from here on (the fork is refused while a second thread
            // runs anyway). The daemon ends with the test.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            long pid = ::getpid();
            char digits[20];
            int count = 0;
            while (pid > 0) {
                digits[count++] = static_cast<char>('0' + pid % 10);
                pid /= 10;
            }
            for (int i = 0; i < count; ++i) {
                pidText[i] = digits[count - 1 - i];
            }
            pidText[count] = '\0';
            if (listening == 3) {
                ::fcntl(3, F_SETFD, 0);
            } else if (listening >= 0) {
                ::dup2(listening, 3);
            }
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }

    void poll(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!exitStatus_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                exitTime_ = std::chrono::steady_clock::now();
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TemporaryFolder folder_;
    std::string systemName_;
    std::optional<SocketListener> listener_;
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
    std::chrono::steady_clock::time_point exitTime_;

public:
    /// When `waitForExit` or `isRunning` first saw the process gone.
    std::chrono::steady_clock::time_point exitTime() const { return exitTime_; }
};

} // namespace td::testing
