#pragma once
// Disk space taken by a bundle, file or folder, and its modification time, for the storage
// figures and the size cache. Reads metadata only; never fails (what cannot be read counts 0).

#include "TDPlatform/FileURL.hpp"

#include <cstdint>
#include <optional>

namespace td::BundleSizer {

/// The allocated size: a symbolic link counts 0, a regular file its blocks, a folder the sum of
/// the regular files anywhere inside it (links inside are not followed).
std::int64_t allocatedSize(const FileURL& url);

/// Seconds since 1970 of the item's own content modification; none when it cannot be read.
std::optional<double> modificationTime(const FileURL& url);

} // namespace td::BundleSizer
