#pragma once
// Registers the helper daemon with the service manager and reports its state, asking the daemon
// itself for its protocol version in a race against three seconds.

#include "TDHelperKit/HelperInstalling.hpp"
#include "TDPlatform/Log.hpp"
#include "TDPlatform/ServiceManager.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace td {

class ServiceManagementInstaller final : public HelperInstalling {
public:
    /// Asks the daemon for its protocol version; throws on any failure; must end soon after its
    /// stop token asks it to stop.
    using VersionRequest = std::function<std::string(const std::stop_token&)>;

    static constexpr std::string_view silentHelperText = "The helper doesn't answer";

    /// `log` is the "helper" category of the subsystem "studio.corvane.tandrel".
    ServiceManagementInstaller(std::shared_ptr<ServiceManager> serviceManager, VersionRequest askVersion,
                               std::shared_ptr<Logger> log,
                               std::chrono::milliseconds pingTimeout = std::chrono::seconds(3));

    HelperStatus status() override;
    void install() override;
    void openApprovalSettings() override;

private:
    /// The daemon's answer, or none when it failed or gave none in time. Ends within the time
    /// limit: a request still under way is told to stop and ends at once.
    std::optional<std::string> ping() const;
    void log(LogLevel level, const std::string& message) const;

    std::shared_ptr<ServiceManager> serviceManager_;
    VersionRequest askVersion_;
    std::shared_ptr<Logger> log_;
    std::chrono::milliseconds pingTimeout_;
};

} // namespace td
