#include "TDApp/Updates/FolderAppLocator.hpp"

#include "TDApp/Updates/BundleInfo.hpp"
#include "TDPlatform/FileSystem.hpp"

namespace td {
namespace {

constexpr int searchDepth = 2;

/// Whether the entry is a folder, as the listing (or else the entry's own status) tells; a link
/// is not a folder, and an entry whose type cannot be read is none.
bool isFolder(const FileURL& entry, fileSystem::EntryType listed) {
    if (listed == fileSystem::EntryType::unknown) {
        const auto status = fileSystem::linkStatus(entry.path());
        return status && status->type == fileSystem::EntryType::directory;
    }
    return listed == fileSystem::EntryType::directory;
}

void collectBundles(const FileURL& folder, int depth, std::vector<FileURL>& out) {
    const auto entries = fileSystem::listDirectory(folder.path());
    if (!entries) {
        return;
    }
    for (const auto& entry : *entries) {
        const FileURL url = folder.appending(entry.name);
        if (url.pathExtension() == "app") {
            out.push_back(url);
        } else if (depth >= 2 && isFolder(url, entry.type)) {
            collectBundles(url, depth - 1, out);
        }
    }
}

} // namespace

std::vector<FileURL> FolderAppLocator::urls(const std::string& bundleID) const {
    std::vector<FileURL> candidates;
    collectBundles(folder_, searchDepth, candidates);
    std::vector<FileURL> kept;
    for (auto& candidate : candidates) {
        if (BundleInfo::text(candidate, "CFBundleIdentifier") == bundleID) {
            kept.push_back(std::move(candidate));
        }
    }
    return kept;
}

} // namespace td
