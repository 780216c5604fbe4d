#pragma once
// The property list of an application bundle, "Contents/Info.plist" inside it, read in any
// property-list form.

#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/PropertyList.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td::BundleInfo {

/// The list when the file reads and parses and is a dictionary; none otherwise.
std::optional<PlistValue> read(const FileURL& bundle);
/// The text under `key` of such a list; none when the key is missing or holds no text.
std::optional<std::string> text(const FileURL& bundle, std::string_view key);

} // namespace td::BundleInfo
