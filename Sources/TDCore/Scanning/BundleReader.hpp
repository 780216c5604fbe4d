#pragma once
// Reads one plug-in bundle into a record: its property list, executable and architectures, Audio
// Unit component entries and, for VST3, the class identifiers of its module information file.
// Never fails: whatever is missing or unreadable leaves the matching field empty.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace td::BundleReader {

/// Property lists and module information files longer than this are treated as unreadable.
inline constexpr std::size_t maximumFileBytes = 16U << 20U;

/// The record of the bundle at `url`; its state is `active`.
BundleRecord read(const FileURL& url, PluginFormat format, RootScope scope, std::string fileStem);

/// The class identifiers of "Resources/moduleinfo.json" in a bundle's "Contents" folder.
std::vector<std::string> vst3ClassIDs(const FileURL& contents);

/// Every `"CID" : "<32 hexadecimal digits>"` of a module information text, upper-cased, in order.
std::vector<std::string> vst3ClassIDsInText(std::string_view text);

} // namespace td::BundleReader
