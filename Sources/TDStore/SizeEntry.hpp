#pragma once
// One entry of the size cache: a measured item's path, its modification time and its size.

#include <cstdint>
#include <string>

namespace td {

struct SizeEntry {
    std::string path;
    /// Seconds, as the caller measured the modification time.
    double mtime = 0;
    std::int64_t bytes = 0;

    friend bool operator==(const SizeEntry&, const SizeEntry&) = default;
};

} // namespace td
