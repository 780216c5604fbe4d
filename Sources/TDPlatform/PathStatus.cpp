/*
 * Wraps the system's path calls so that their failures come back as return values. A dangling
 * symbolic link passes linkStatus but not pathExists.
 */
#include "TDPlatform/PathStatus.hpp"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace td {

std::error_code linkStatus(const std::string& path) noexcept {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        return {};
    }
    return {errno, std::generic_category()};
}

bool pathExists(const std::string& path) noexcept {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

bool isWritable(const std::string& path) noexcept {
    return ::access(path.c_str(), W_OK) == 0;
}

std::error_code createFolders(const std::string& path) {
    std::error_code error;
    // Passing `error` selects the overload that reports file system failures there instead of
    // throwing.
    std::filesystem::create_directories(path, error);
    return error;
}

} // namespace td
