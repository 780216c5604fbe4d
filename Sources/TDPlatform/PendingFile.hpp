#pragma once
// A file being written under a hidden temporary name in the folder where it will end up: it
// gets its final name in one exclusive rename, and is removed if it never does. The temporary
// name carries the writing process's id, so that files left by a process that was stopped hard
// can be told and removed later.

#include "TDPlatform/UniqueFd.hpp"

#include <string>
#include <string_view>
#include <system_error>

namespace td {

class PendingFile {
public:
    /// Creates a new empty file named "." + `name` (its first 64 bytes) + "-" + the process id +
    /// "-" + eight random upper-case hexadecimal digits + ".pending" in `folder` (the usual
    /// permissions under the process's umask). Throws `std::system_error` when it cannot.
    PendingFile(const std::string& folder, std::string_view name);
    /// Removes the file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Removes the regular files in `folder` whose names have exactly the form above and whose
    /// process no longer runs; every other entry stays. Failures are ignored.
    static void removeAbandoned(const std::string& folder);

    const std::string& path() const noexcept { return path_; }

    /// Appends `bytes`.
    std::error_code write(std::string_view bytes);
    /// Closes the file and renames it to `destination` unless something exists there (EEXIST);
    /// the file stays pending (and is removed later) when this fails.
    std::error_code commit(const std::string& destination);

private:
    std::string path_;
    UniqueFd file_;
    bool committed_ = false;
};

} // namespace td
