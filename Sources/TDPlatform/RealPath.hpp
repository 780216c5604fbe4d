#pragma once
// The real path of an existing item: absolute, every symbolic link resolved, no "." or "..".
// It may come with a handle on the item found, through which later calls reach that same item
// even when a link on the way is changed meanwhile.

#include "TDPlatform/UniqueFd.hpp"

#include <optional>
#include <string>

namespace td {

/// An item found by its path: its real path and, where the lookup that gave the path also
/// opened the item, a handle on it (O_PATH: good for calls relative to it, not for reading).
struct ResolvedItem {
    std::string path;
    /// Invalid where the real path came from a walk of the components of its own.
    UniqueFd handle;
};

/// The item at `path`, or none when it cannot be resolved (missing, not searchable, a loop).
std::optional<ResolvedItem> resolvedItem(const std::string& path);

/// The real path of `path`, or none when it cannot be resolved.
std::optional<std::string> realPath(const std::string& path);

} // namespace td
