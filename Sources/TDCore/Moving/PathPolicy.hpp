#pragma once
// The guard in front of every move: a move may only go between the given plug-in folders, their
// Unused folders and one Trash folder, in fixed directions, and never through "." or "..".
// Path components compare byte for byte, the way the file system tells names apart.

#include "TDCore/Moving/MoveFailure.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <vector>

namespace td {

struct PathPolicy {
    /// The plug-in folders whose contents may move; the first that holds a path wins.
    std::vector<PluginRoot> roots;
    /// The Trash folder whose direct children may move in and out.
    FileURL trash;
    /// True: zone folders are taken as written, so a zone reached through a symbolic link holds
    /// nothing. False: zone folders are resolved like the paths tested against them.
    bool refusesSymlinkedZones = false;

    /// None when the move is allowed, `outsideAllowedFolders` otherwise. Resolves real paths on
    /// the disk but changes nothing.
    std::optional<MoveFailure> validate(const FileURL& source, const FileURL& destination) const;
};

} // namespace td
