/*
 * Compares path text with the two install folders, without looking at the disk.
 */
#include "TDApp/Environment/AppLocation.hpp"

#include "TDPlatform/FileURL.hpp"

#include <array>
#include <string>

namespace td::AppLocation {
namespace {

bool liesUnder(const std::string& path, std::string_view folder) {
    // The slash is required: "/usr/bin" lies under "/usr", but "/usrlocal" and "/usr" itself do
    // not.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

} // namespace

bool needsMoveToApplications(std::string_view bundlePath) {
    // An empty or relative path cannot be placed, so it counts as not installed.
    if (bundlePath.empty() || bundlePath.front() != '/') {
        return true;
    }
    const std::string path = FileURL(bundlePath).standardized().path();
    constexpr std::array<std::string_view, 2> installed{installPrefix, "/usr"};
    for (const auto folder : installed) {
        if (liesUnder(path, folder)) {
            return false;
        }
    }
    return true;
}

} // namespace td::AppLocation
