#pragma once
// Extended attributes of a file (the "user." namespace), links not followed.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace td::extendedAttributes {

/// Sets `name` on the file at `path` to `value`, replacing an earlier value.
std::error_code set(const std::string& path, const std::string& name, std::string_view value);
/// The value of `name`; none when the file has no such attribute or it cannot be read.
std::optional<std::string> get(const std::string& path, const std::string& name);

} // namespace td::extendedAttributes
