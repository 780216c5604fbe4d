/*
 * Gathers the matches of a folder locator run on the system's folder and then on the home's, and
 * drops those whose standardized path lies in neither.
 */
#include "TDApp/Updates/WorkspaceAppLocator.hpp"

#include "TDApp/Updates/FolderAppLocator.hpp"

#include <algorithm>

namespace td {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::vector<FileURL> WorkspaceAppLocator::urls(const std::string& bundleID) const {
    std::vector<FileURL> found = FolderAppLocator(FileURL("/Applications")).urls(bundleID);
    const auto own = FolderAppLocator(home_.appending("Applications")).urls(bundleID);
    found.insert(found.end(), own.begin(), own.end());
    std::erase_if(found, [&](const FileURL& url) { return !isInApplicationsFolder(url, home_); });
    return found;
}

bool WorkspaceAppLocator::isInApplicationsFolder(const FileURL& url, const FileURL& home) {
    const std::string path = url.standardized().path();
    // The closing slash makes the prefix end at a folder boundary: "/Applications/A.app" passes,
    // while "/Applications2/A.app" and the folder "/Applications" itself don't.
    return startsWith(path, "/Applications/") ||
           startsWith(path, home.standardized().path() + "/Applications/");
}

} // namespace td
