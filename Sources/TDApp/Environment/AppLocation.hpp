#pragma once
// Whether the running application should offer to move itself to where applications are
// installed: an installed copy lies under the install prefix or under /usr; a build tree, a
// download folder or any other place is not installed.

#include <string_view>

namespace td::AppLocation {

/// Where the installation puts the application (README: "Helper daemon").
inline constexpr std::string_view installPrefix = "/opt/tandrel";

/// `bundlePath` is the path of the running application's executable or of its folder; ".." and
/// "." pieces are resolved by text first, so no path climbs out of the prefix.
bool needsMoveToApplications(std::string_view bundlePath);

} // namespace td::AppLocation
