/*
 * Drives systemctl to answer for and change the state of a socket unit and its service unit. The
 * query path maps the first line of the is-enabled answer to a status and turns a timeout or
 * system error into notFound. The two changing calls go through runChecked, which turns the same
 * failures, and a non-zero exit status, into ServiceManagerError.
 */
#include "TDPlatform/ServiceManagerSystemd.hpp"

#include "TDPlatform/Process.hpp"

#include <array>
#include <string_view>
#include <system_error>

namespace td {
namespace {

// Without a newline, find gives npos and substr takes the whole text. Trailing blanks and carriage
// returns go too, so that "enabled \n" still matches "enabled" exactly.
std::string firstLine(const std::string& text) {
    const auto end = text.find('\n');
    std::string line = text.substr(0, end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

} // namespace

SystemdServiceManager::SystemdServiceManager(std::string socketUnit, std::string serviceUnit,
                                             std::string systemctl, std::chrono::milliseconds timeout)
    : socketUnit_(std::move(socketUnit)), serviceUnit_(std::move(serviceUnit)),
      systemctl_(std::move(systemctl)), timeout_(timeout) {}

ServiceStatus SystemdServiceManager::statusFromAnswer(const std::string& answer) {
    constexpr std::array<std::string_view, 8> enabled{
        "enabled", "enabled-runtime", "static", "indirect", "generated", "alias", "linked", "linked-runtime"};
    const std::string state = firstLine(answer);
    for (const auto name : enabled) {
        if (state == name) {
            return ServiceStatus::enabled;
        }
    }
    if (state == "disabled") {
        return ServiceStatus::notRegistered;
    }
    if (state == "masked" || state == "masked-runtime") {
        return ServiceStatus::requiresApproval;
    }
    // An empty answer or an unknown word ends here.
    return ServiceStatus::notFound;
}

ServiceStatus SystemdServiceManager::status() {
    try {
        const auto result = process::run(systemctl_, {"is-enabled", socketUnit_}, timeout_);
        // The exit status is deliberately left out of the decision: is-enabled also exits non-zero
        // for states such as "disabled", yet still prints the word that statusFromAnswer needs.
        return result.timedOut ? ServiceStatus::notFound : statusFromAnswer(result.output);
    } catch (const std::system_error&) {
        return ServiceStatus::notFound;
    }
}

void SystemdServiceManager::registerService() {
    runChecked({"enable", "--now", socketUnit_});
}

void SystemdServiceManager::unregisterService() {
    // Stopping the socket unit alone would leave an already started service running, so both units
    // are named.
    runChecked({"disable", "--now", socketUnit_, serviceUnit_});
}

// The list must not be empty, because the messages take its first element as the verb.
void SystemdServiceManager::runChecked(const std::vector<std::string>& arguments) {
    ProcessResult result;
    try {
        result = process::run(systemctl_, arguments, timeout_);
    } catch (const std::system_error& error) {
        throw ServiceManagerError(error.what());
    }
    if (result.timedOut) {
        throw ServiceManagerError("systemctl " + arguments.front() + " did not finish in time");
    }
    if (result.status != 0) {
        // The first line of the error output is preferred; if it is empty, the message is built,
        // for example "systemctl enable failed with status 1".
        const std::string reason = firstLine(result.errorOutput);
        throw ServiceManagerError(reason.empty() ? "systemctl " + arguments.front() + " failed with status " +
                                                       std::to_string(result.status)
                                                 : reason);
    }
}

} // namespace td
