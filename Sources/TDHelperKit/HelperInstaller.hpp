#pragma once
// Where the app model gets its helper installer on a real machine.

#include "TDHelperKit/HelperInstalling.hpp"
#include "TDHelperKit/HelperStatus.hpp"

#include <memory>

namespace td::HelperInstaller {

inline constexpr HelperInstallMode mode = HelperInstallMode::serviceManagement;

/// A new installer over systemd, the installed daemon's client and the system log.
std::unique_ptr<HelperInstalling> make();

} // namespace td::HelperInstaller
