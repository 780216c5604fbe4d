/*
 * Registers the daemon through the service manager and judges its state mainly by whether it
 * answers a version request. `status` and `install` both rest on `ping`, which runs the request on
 * a thread of its own and waits for a limited time. The registration state matters only when the
 * expected answer does not come.
 */
#include "TDHelperKit/ServiceManagementInstaller.hpp"

#include "TDHelperKit/HelperConstants.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace td {
namespace {

std::string number(ServiceStatus status) {
    return std::to_string(static_cast<long>(status));
}

// The outcome of the version request, handed from its thread to the waiting one once.
struct PingResult {
    // Guards `done` and `answer`.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::optional<std::string> answer;

    void finish(std::optional<std::string> value) {
        {
            const std::lock_guard guard(lock);
            if (done) {
                return;
            }
            done = true;
            answer = std::move(value);
        }
        // Called after the lock is released, so the woken thread does not run straight into a held
        // mutex.
        finished.notify_all();
    }
};

} // namespace

ServiceManagementInstaller::ServiceManagementInstaller(std::shared_ptr<ServiceManager> serviceManager,
                                                       VersionRequest askVersion, std::shared_ptr<Logger> log,
                                                       std::chrono::milliseconds pingTimeout)
    : serviceManager_(std::move(serviceManager)), askVersion_(std::move(askVersion)), log_(std::move(log)),
      pingTimeout_(pingTimeout) {}

std::optional<std::string> ServiceManagementInstaller::ping() const {
    const auto result = std::make_shared<PingResult>();
    std::optional<std::string> answer;
    {
        std::jthread asker([result, ask = askVersion_](const std::stop_token& stop) {
            std::optional<std::string> value;
            // An exception that left the thread's function would end the whole process.
            try {
                value = ask(stop);
            } catch (...) {
                // any failure is no answer
            }
            result->finish(std::move(value));
        });
        // Declared after `asker` and therefore destroyed before it, which unlocks `result->lock`
        // ahead of the join. In the other order a late `finish` would wait for the lock while this
        // thread waited for the join.
        std::unique_lock guard(result->lock);
        // The predicate covers an answer that arrived before the wait began, as well as spurious
        // wake-ups. On a timeout `answer` stays empty, even if the request finishes during the
        // join.
        if (result->finished.wait_for(guard, pingTimeout_, [&] { return result->done; })) {
            answer = result->answer;
        }
        // Leaving the scope asks the request to stop and waits for it; it ends at once.
    }
    return answer;
}

HelperStatus ServiceManagementInstaller::status() {
    const ServiceStatus registration = serviceManager_->status();
    // An answer outranks the registration: a daemon that replies is reported as enabled or
    // outdated even when the service manager calls it not registered.
    if (const auto answer = ping()) {
        return *answer == HelperConstants::protocolVersion ? HelperStatus::enabled()
                                                           : HelperStatus::outdated();
    }
    switch (registration) {
    case ServiceStatus::enabled:
        return HelperStatus::unavailable(std::string(silentHelperText));
    case ServiceStatus::requiresApproval:
        return HelperStatus::needsApproval();
    case ServiceStatus::notRegistered:
    case ServiceStatus::notFound:
        break;
    }
    return HelperStatus::notInstalled();
}

void ServiceManagementInstaller::install() {
    log(LogLevel::notice, "install: status before = " + number(serviceManager_->status()));
    // An existing registration is removed before the new one is made. A failure here is only
    // logged, so an install with nothing registered goes on.
    try {
        serviceManager_->unregisterService();
        log(LogLevel::notice, "install: unregistered, status = " + number(serviceManager_->status()));
    } catch (const std::exception& error) {
        log(LogLevel::notice, std::string("install: nothing to unregister (") + error.what() + ")");
    }
    std::optional<ServiceManagerError> registrationError;
    try {
        serviceManager_->registerService();
        log(LogLevel::notice, "install: registered, status = " + number(serviceManager_->status()));
    } catch (const std::exception& error) {
        registrationError.emplace(error.what());
        log(LogLevel::error,
            std::string("install: ") + error.what() + ", status = " + number(serviceManager_->status()));
    }
    // A missing answer compares unequal to the version. A matching answer counts as success even
    // if registering threw, and then no settings are opened.
    if (ping() == std::string(HelperConstants::protocolVersion)) {
        return;
    }
    serviceManager_->openApprovalSettings();
    // The status is read afresh: when approval is what is lacking, the error is dropped, since the
    // settings just opened are where the user can give it.
    if (registrationError && serviceManager_->status() != ServiceStatus::requiresApproval) {
        throw *registrationError;
    }
}

void ServiceManagementInstaller::openApprovalSettings() {
    serviceManager_->openApprovalSettings();
}

void ServiceManagementInstaller::log(LogLevel level, const std::string& message) const {
    if (log_) {
        log_->log(level, message);
    }
}

} // namespace td
