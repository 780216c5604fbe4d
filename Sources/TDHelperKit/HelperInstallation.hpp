#pragma once
// Where the helper lives on a Linux machine: its socket (named after the service and in a
// folder that only root can write), its systemd units and its executables: the daemon serves
// only processes of the application's executable. Fixed; only tests point the daemon elsewhere.

#include <string_view>

namespace td::HelperInstallation {

inline constexpr std::string_view socketPath = "/run/studio.corvane.tandrel.helper.sock";
inline constexpr std::string_view socketUnit = "studio.corvane.tandrel.helper.socket";
inline constexpr std::string_view serviceUnit = "studio.corvane.tandrel.helper.service";
/// The daemon; its bundle's "Info.plist" is two folders above it, /opt/tandrel/Info.plist.
inline constexpr std::string_view daemonExecutable = "/opt/tandrel/bin/TDHelper";
/// The application, the only program the daemon serves.
inline constexpr std::string_view applicationExecutable = "/opt/tandrel/bin/Tandrel";

} // namespace td::HelperInstallation
