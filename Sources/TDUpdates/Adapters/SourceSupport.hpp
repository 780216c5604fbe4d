#pragma once
// Small pieces the vendor web sources share: fixed addresses, the last component of an address's
// path, and the installer found at an address.

#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/FoundRelease.hpp"

#include <string>
#include <string_view>

namespace td::sources {

/// A fixed address of the code; it must parse.
URL fixedURL(std::string_view text);

/// The last non-empty segment of the address's path, percent escapes decoded ("installer_mac" for
/// ".../installer_mac/"); empty when the path has none.
std::string lastPathComponent(const URL& url);

/// An installer at `url` named after its last path component, of unknown size.
FoundInstaller installerAt(const URL& url);

} // namespace td::sources
