#pragma once
// The real path of an existing item: absolute, every symbolic link resolved, no "." or "..".

#include <optional>
#include <string>

namespace td {

/// The real path of `path`, or none when it cannot be resolved (missing, not searchable, a loop).
std::optional<std::string> realPath(const std::string& path);

} // namespace td
