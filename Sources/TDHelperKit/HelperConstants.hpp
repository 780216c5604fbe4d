#pragma once
// The contract that the application and its privileged helper share: names, protocol version
// and the requirements each side demands of the other.

#include <string>
#include <string_view>

namespace td::HelperConstants {

inline constexpr std::string_view machServiceName = "studio.corvane.tandrel.helper";
inline constexpr std::string_view daemonPlistName = "studio.corvane.tandrel.helper.plist";
inline constexpr std::string_view protocolVersion = "3";

/// What the daemon demands of its callers: the application of this maker.
const std::string& appRequirement();
/// What the client demands of the daemon: the helper of this maker.
const std::string& helperRequirement();

} // namespace td::HelperConstants
