#pragma once
// The file-system calls that reading and laying out plug-in folders need: folder listings with
// entry types, status of a path with or without following a final link, bounded reads, and the
// few writes of the sample plug-in tree. Nothing here throws: failures are empty results.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::fileSystem {

enum class EntryType { regularFile, directory, symbolicLink, other, unknown };

/// One entry of a folder listing. `type` is what the listing says (`unknown` when the file
/// system does not tell); a symbolic link is reported as a link, not as its target.
struct DirectoryEntry {
    std::string name;
    EntryType type = EntryType::unknown;
};

/// The entries of a folder, one level, hidden names included, "." and ".." left out, in the
/// order the file system returns them. None when the folder cannot be opened or read.
std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path);

struct FileStatus {
    EntryType type = EntryType::unknown;
    /// Disk space taken by the file's blocks.
    std::int64_t allocatedBytes = 0;
    /// Seconds since 1970-01-01 00:00:00 UTC.
    double modificationTime = 0;
};

/// The status of the path itself; a final symbolic link is not followed (lstat).
std::optional<FileStatus> linkStatus(const std::string& path);
/// The status of what the path leads to; symbolic links are followed (stat).
std::optional<FileStatus> status(const std::string& path);

/// Something exists at the path and resolves to a folder (symbolic links followed).
bool isDirectory(const std::string& path);
/// Whether the path itself is a symbolic link; none when it cannot be examined.
std::optional<bool> isSymbolicLink(const std::string& path);

/// The whole contents of a file; none when it cannot be opened or read, is a folder, or holds
/// more than `maximumBytes`. Never waits for a writer (pipes and devices are read without blocking).
std::optional<std::string> readFile(const std::string& path, std::size_t maximumBytes);
/// The first bytes of a file, at most `count`; none when it cannot be opened or read.
std::optional<std::string> readPrefix(const std::string& path, std::size_t count);

/// Creates the folder and its missing parents; true when it exists as a folder afterwards.
bool createDirectories(const std::string& path);
/// Writes a new file; fails (false) when something exists at the path already.
bool writeNewFile(const std::string& path, std::string_view contents);
/// Makes a symbolic link at `path` whose target text is `target`.
bool createSymbolicLink(const std::string& target, const std::string& path);

} // namespace td::fileSystem
