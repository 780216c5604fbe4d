#include "TDCore/Moving/LocalFileMover.hpp"

#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/Rename.hpp"

namespace td {

std::optional<MoveFailure> LocalFileMover::move(const FileURL& source, const FileURL& destination) const {
    if (auto refused = policy_.validate(source, destination)) {
        return refused;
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
