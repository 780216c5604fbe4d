/*
 * Wraps renameat2 with RENAME_NOREPLACE, so the kernel tests for a taken name and renames in one
 * step, with no gap between the two.
 */
#include "TDPlatform/Rename.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace td {

std::error_code renameExclusive(const std::string& source, const std::string& destination) noexcept {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // errno is read straight after the failed call, before anything else can overwrite it.
    return {errno, std::generic_category()};
}

std::error_code renameExclusive(const UniqueFd& sourceFolder, const std::string& sourceName,
                                const UniqueFd& destinationFolder,
                                const std::string& destinationName) noexcept {
    if (::renameat2(sourceFolder.get(), sourceName.c_str(), destinationFolder.get(), destinationName.c_str(),
                    RENAME_NOREPLACE) == 0) {
        return {};
    }
    return {errno, std::generic_category()};
}

} // namespace td
