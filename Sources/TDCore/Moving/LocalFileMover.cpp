#include "TDCore/Moving/LocalFileMover.hpp"

#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/Rename.hpp"

namespace td {

std::optional<MoveFailure> LocalFileMover::move(const FileURL& source, const FileURL& destination) const {
    if (auto refused = policy_.validate(source, destination)) {
        return refused;
    }
    // Mostly the source and the destination's folder are in place and the rename alone does the
    // move. Only when it fails are they examined, to tell why or to make the missing folder; a
    // failed rename changed nothing, so the answer is the one of examining them first.
    if (!renameExclusive(source.path(), destination.path())) {
        return std::nullopt;
    }
    if (linkStatus(source.path())) {
        return MoveFailure::sourceMissing();
    }
    const FileURL folder = destination.parent();
    if (!pathExists(folder.path()) && createFolders(folder.path())) {
        return MoveFailure::notPermitted();
    }
    if (const auto error = renameExclusive(source.path(), destination.path())) {
        return MoveFailure::fromErrorNumber(error.value());
    }
    return std::nullopt;
}

} // namespace td
