/*
 * Joins the systemd units, a version query to the daemon and the system log into one installer
 * that the caller owns.
 */
#include "TDHelperKit/HelperInstaller.hpp"

#include "TDHelperKit/HelperClient.hpp"
#include "TDHelperKit/HelperInstallation.hpp"
#include "TDHelperKit/ServiceManagementInstaller.hpp"
#include "TDPlatform/LogSyslog.hpp"
#include "TDPlatform/ServiceManagerSystemd.hpp"

namespace td::HelperInstaller {

std::unique_ptr<HelperInstalling> make() {
    // Shared so that the version callback below keeps the client alive for as long as the callback
    // exists.
    auto client = std::make_shared<const HelperClient>();
    return std::make_unique<ServiceManagementInstaller>(
        std::make_shared<SystemdServiceManager>(std::string(HelperInstallation::socketUnit),
                                                std::string(HelperInstallation::serviceUnit)),
        [client](const std::stop_token& stop) { return client->version(stop); },
        std::make_shared<SyslogLogger>("studio.corvane.tandrel", "helper"));
}

} // namespace td::HelperInstaller
