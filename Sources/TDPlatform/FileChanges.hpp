#pragma once
// Single changes to files and folders that report the system's error: creating a folder with its
// parents, removing an empty folder or a file, and reading the size of a file.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace td::fileSystem {

/// Creates the folder and its missing parents (mode 0755); an existing folder is no error.
std::error_code createFolders(const std::string& path);
/// Creates one new folder that only its owner may enter (mode 0700); an existing entry of that
/// name is an error (EEXIST), so the folder is known to be the caller's own.
std::error_code createNewFolder(const std::string& path);
/// Removes the folder only when it is empty (rmdir); a mount point or a full folder stays.
std::error_code removeEmptyFolder(const std::string& path);
/// Removes the file or link at the path (unlink); never a folder.
std::error_code removeFile(const std::string& path);
/// Whether anything, a dangling link included, has this name (lstat).
bool entryExists(const std::string& path);
/// The size in bytes of what is at the path, links not followed; none when it cannot be read.
std::optional<std::int64_t> fileSize(const std::string& path);

} // namespace td::fileSystem
