#pragma once
// The system's service manager as the helper installer sees it: the registration state of the
// helper service, registering and unregistering it, and the page where a user approves it.

#include <stdexcept>
#include <string>

namespace td {

/// The registration state; the numbers are the ones the installer writes to the log.
enum class ServiceStatus : long { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

/// A registration or unregistration that the service manager refused; `what()` says why.
class ServiceManagerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    /// Never fails: a state that cannot be read is `notFound`.
    virtual ServiceStatus status() = 0;
    /// Throws `ServiceManagerError`.
    virtual void registerService() = 0;
    /// Throws `ServiceManagerError`.
    virtual void unregisterService() = 0;
    virtual void openApprovalSettings() = 0;
};

} // namespace td
