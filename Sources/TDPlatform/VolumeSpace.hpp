#pragma once
// The free space of a volume as an unprivileged user may use it.

#include <cstdint>
#include <optional>
#include <string>

namespace td {

/// The bytes available to an unprivileged user on the volume that holds `path` (statvfs:
/// f_bavail × f_frsize); none when the volume cannot be examined.
std::optional<std::int64_t> availableBytes(const std::string& path) noexcept;

} // namespace td
