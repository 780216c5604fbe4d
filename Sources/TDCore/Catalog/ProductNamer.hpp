#pragma once
// Product keys and display names from file names: the key groups the files of one product of a
// vendor (all formats, mono and stereo variants, old 64-bit builds); the display name is shown.

#include "TDCore/Records/BundleRecord.hpp"

#include <string>
#include <string_view>

namespace td::ProductNamer {

/// The name without channel-variant and build suffixes at its end, repeated until none is left.
std::string cleanName(std::string_view name);
/// The comparison key of a name: lower case, without white space, "_" and "-".
std::string nameKey(std::string_view name);
/// The same written into `out`, whose storage serves call after call.
void nameKey(std::string_view name, std::string& out);
/// `nameKey(cleanName(record.fileStem))`.
std::string productKey(const BundleRecord& record);
/// The name shown for a product of which `record` is the representative: the product part of
/// its Audio Unit name, else its cleaned file stem.
std::string displayName(const BundleRecord& record);
/// The product part of an Audio Unit record's first Audio Unit name ("Maker: Product"), trimmed;
/// empty when there is none.
std::string_view auProductName(const BundleRecord& record);

} // namespace td::ProductNamer
