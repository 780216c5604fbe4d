#pragma once
// The user agent of every outgoing request: "Tandrel/" and the application's short version.

#include "TDPlatform/PropertyList.hpp"

#include <optional>
#include <string>

namespace td::UserAgent {

/// "Tandrel/" followed by the information dictionary's "CFBundleShortVersionString" when it is
/// text, else followed by "dev".
std::string forInfo(const std::optional<PlistValue>& info);

/// The user agent of the running application: its bundle's "Info.plist" lies two folders above
/// the executable (/opt/tandrel/Info.plist for /opt/tandrel/bin/Tandrel).
std::string current();

} // namespace td::UserAgent
