/*
 * Wraps single system calls that change or examine a path and turns errno into an error code.
 * createFolders is the one with several steps: it works up to the nearest existing folder, then
 * creates downwards as the recursion returns. No state is shared, so calls need no order.
 */
#include "TDPlatform/FileChanges.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace td::fileSystem {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::error_code createFolders(const std::string& path) {
    // An empty path counts as done.
    if (path.empty() || isFolder(path)) {
        return {};
    }
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (const auto error = createFolders(path.substr(0, slash))) {
            return error;
        }
    }
    // EEXIST is accepted for a folder: another process may have made it meanwhile, or the path
    // ends in a slash, as "a/b/" does once the recursion has made "a/b".
    if (::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isFolder(path))) {
        return {};
    }
    return errno == EEXIST ? std::make_error_code(std::errc::not_a_directory) : lastError();
}

std::error_code createNewFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 ? std::error_code() : lastError();
}

std::error_code removeEmptyFolder(const std::string& path) {
    return ::rmdir(path.c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
}

bool entryExists(const std::string& path) {
    struct stat info {};
    // False also covers a path that cannot be examined, for instance for lack of permission on a
    // parent folder.
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::int64_t> fileSize(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_size);
}

} // namespace td::fileSystem
