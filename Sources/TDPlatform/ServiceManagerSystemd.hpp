#pragma once
// The service manager on a systemd machine: the helper is a socket unit that starts its service
// unit on demand. Every call runs systemctl by its absolute path with fixed arguments (no
// shell) and a deadline.

#include "TDPlatform/ServiceManager.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace td {

class SystemdServiceManager final : public ServiceManager {
public:
    /// `socketUnit` and `serviceUnit` are unit names such as "x.socket" and "x.service".
    SystemdServiceManager(std::string socketUnit, std::string serviceUnit,
                          std::string systemctl = "/usr/bin/systemctl",
                          std::chrono::milliseconds timeout = std::chrono::seconds(30));

    /// From `systemctl is-enabled` of the socket unit: enabled (also static, indirect, linked,
    /// generated, alias), disabled (not registered), masked (requires an administrator's
    /// approval), anything else or no answer (not found).
    ServiceStatus status() override;
    /// `systemctl enable --now` of the socket unit.
    void registerService() override;
    /// `systemctl disable --now` of the socket and the service unit, which also stops a
    /// running helper.
    void unregisterService() override;
    /// systemd has no approval page: an administrator enables the units. Does nothing.
    void openApprovalSettings() override {}

    /// The state that an `is-enabled` answer names (exposed for tests).
    static ServiceStatus statusFromAnswer(const std::string& answer);

private:
    void runChecked(const std::vector<std::string>& arguments);

    std::string socketUnit_;
    std::string serviceUnit_;
    std::string systemctl_;
    std::chrono::milliseconds timeout_;
};

} // namespace td
