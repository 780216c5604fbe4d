/*
 * Adds up allocated sizes from metadata, without opening the files. Folders are walked with an
 * explicit stack, so deep nesting costs heap memory rather than call depth. A file reachable under
 * two names in the tree is counted for each of them.
 */
#include "TDCore/Scanning/BundleSizer.hpp"

#include "TDPlatform/FileSystem.hpp"

#include <string>
#include <vector>

namespace td::BundleSizer {
namespace {

using fileSystem::EntryType;

/// The sum of the regular files below a folder; folders that cannot be listed add nothing.
std::int64_t folderSize(const std::string& top) {
    std::int64_t total = 0;
    std::vector<std::string> pending{top};
    while (!pending.empty()) {
        // The path is moved out before `pop_back`, which destroys the element it came from.
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        const auto entries = fileSystem::listDirectory(folder);
        if (!entries) {
            continue;
        }
        for (const auto& entry : *entries) {
            std::string path = folder + "/" + entry.name;
            const auto status = fileSystem::linkStatus(path);
            // An entry may vanish between the listing and this query; it is then skipped and the
            // sum goes on.
            if (!status) {
                continue;
            }
            // Symbolic links match neither branch, so a link back to a parent folder cannot make
            // the walk endless.
            if (status->type == EntryType::regularFile) {
                total += status->allocatedBytes;
            } else if (status->type == EntryType::directory) {
                pending.push_back(std::move(path));
            }
        }
    }
    return total;
}

} // namespace

std::int64_t allocatedSize(const FileURL& url) {
    const auto status = fileSystem::linkStatus(url.path());
    if (!status || status->type == EntryType::symbolicLink) {
        return 0;
    }
    if (status->type == EntryType::regularFile) {
        return status->allocatedBytes;
    }
    return folderSize(url.path());
}

std::optional<double> modificationTime(const FileURL& url) {
    const auto status = fileSystem::linkStatus(url.path());
    return status ? std::optional<double>(status->modificationTime) : std::nullopt;
}

} // namespace td::BundleSizer
