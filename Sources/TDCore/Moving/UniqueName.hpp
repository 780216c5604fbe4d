#pragma once
// Numbering of a destination name that is taken ("Name (2).ext", "Name (3).ext", ...) and the
// removal of such a number.

#include "TDPlatform/FileURL.hpp"

#include <functional>

namespace td::UniqueName {

/// The first name in the URL's folder for which `exists` answers false: the URL itself, then the
/// name numbered from 2 up, before the extension. `exists` is asked once per candidate, in order.
FileURL available(const FileURL& url, const std::function<bool(const FileURL&)>& exists);

/// The URL without the number that `available` adds (" (N)" before the extension, N from 2 up
/// without leading zeros), or the URL unchanged when its name carries none.
FileURL withoutNumber(const FileURL& url);

} // namespace td::UniqueName
