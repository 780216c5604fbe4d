#pragma once
// A generated sample plug-in tree in a temporary folder for the end-to-end and crash tests, laid
// out by the tdsampletree program, with the folders and movers the application would use, and a
// listing of every entry with its identity on disk.

#include "Support/TemporaryFolder.hpp"
#include "TDCore/Moving/LocalFileMover.hpp"
#include "TDCore/Moving/PathPolicy.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace td::testing {

class SampleTreeFolder {
public:
    /// Lays out a tree of `bundles` plug-in entries from `seed`; throws when the program fails.
    SampleTreeFolder(int bundles, int seed);

    const FileURL& base() const { return folder_.url(); }
    FileURL home() const { return folder_ / "home"; }
    FileURL system() const { return folder_ / "system"; }
    FileURL trash() const { return home().appending(".Trash"); }
    std::string databasePath() const { return (folder_ / "library.sqlite").path(); }
    std::vector<PluginRoot> roots() const { return PluginRoot::standard(home(), system()); }
    /// The application's policy: every root and the user's Trash.
    PathPolicy appPolicy() const { return PathPolicy{roots(), trash(), false}; }
    /// The privileged helper's policy: the system roots and the user's Trash, links refused.
    PathPolicy helperPolicy() const;

    /// Every entry under "home" and "system" (links not followed) by path, with its inode.
    std::map<std::string, std::uint64_t> listing() const;

private:
    TemporaryFolder folder_;
};

/// The identity of the item at a path itself (a final link not followed); none when nothing is there.
std::optional<std::uint64_t> inodeAt(const std::string& path);

/// Whether an item is at the path itself, a dangling link included.
bool itemExists(const FileURL& url);

} // namespace td::testing
