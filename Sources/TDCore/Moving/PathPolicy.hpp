#pragma once
// The guard in front of every move: a move may only go between the given plug-in folders, their
// Unused folders and one Trash folder, in fixed directions, and never through "." or "..".
// Path components compare byte for byte, the way the file system tells names apart.

#include "TDCore/Moving/MoveFailure.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/UniqueFd.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace td {

struct PathPolicy {
    PathPolicy(std::vector<PluginRoot> zoneRoots, FileURL trashFolder, bool refusesLinks)
        : roots(std::move(zoneRoots)), trash(std::move(trashFolder)), refusesSymlinkedZones(refusesLinks) {}

    /// The plug-in folders whose contents may move; the first that holds a path wins.
    std::vector<PluginRoot> roots;
    /// The Trash folder whose direct children may move in and out.
    FileURL trash;
    /// True: zone folders are taken as written, so a zone reached through a symbolic link holds
    /// nothing. False: zone folders are resolved like the paths tested against them.
    bool refusesSymlinkedZones = false;

    /// None when the move is allowed, `outsideAllowedFolders` otherwise. Resolves real paths on
    /// the disk but changes nothing. The zone folders are resolved once, at a policy's first
    /// validation, and kept: change no field of a policy after that (a copy resolves its own).
    std::optional<MoveFailure> validate(const FileURL& source, const FileURL& destination) const;

    /// The folders of an allowed move as the check found them, held open: a move made relative
    /// to them reaches the checked folders even when a link on the way is changed afterwards.
    /// A handle is invalid where its folder does not exist yet or was found by a walk alone.
    struct CheckedFolders {
        UniqueFd source;
        UniqueFd destination;
    };

    /// `validate`, with the checked folders of an allowed move.
    std::variant<CheckedFolders, MoveFailure> check(const FileURL& source, const FileURL& destination) const;

private:
    /// The paths of the zone folders, each root's, then each Unused folder's, then the Trash's:
    /// as written (with "." and ".." applied and doubled slashes removed) for telling a path's
    /// zone, and as the policy resolves them for the real-path test.
    struct ZonePaths {
        std::vector<std::string> written;
        std::vector<std::string> resolved;
    };

    /// The zone paths, made on first use and safe to share between threads; a copy starts empty.
    class ZoneFolders {
    public:
        ZoneFolders() = default;
        ZoneFolders(const ZoneFolders&) {}
        ZoneFolders& operator=(const ZoneFolders&) {
            once_ = std::make_unique<std::once_flag>();
            paths_ = {};
            return *this;
        }

        const ZonePaths& of(const PathPolicy& policy) const;

    private:
        mutable std::unique_ptr<std::once_flag> once_ = std::make_unique<std::once_flag>();
        mutable ZonePaths paths_;
    };

    ZoneFolders zoneFolders_;
};

} // namespace td
