#pragma once
// What stands at a path, and the creation of missing folders.

#include <string>
#include <system_error>

namespace td {

/// Examines the item at `path` itself (a final symbolic link is not followed); the error when
/// it cannot be examined.
std::error_code linkStatus(const std::string& path) noexcept;

/// Whether something exists at `path`, following symbolic links (a dangling link does not count).
bool pathExists(const std::string& path) noexcept;

/// Whether the current user may write to the item at `path` (the system's access test).
bool isWritable(const std::string& path) noexcept;

/// Creates the folder at `path` with every missing folder above it and default attributes.
/// An existing folder is no failure.
std::error_code createFolders(const std::string& path);

} // namespace td
