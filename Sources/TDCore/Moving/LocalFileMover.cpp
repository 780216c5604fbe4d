#include "TDCore/Moving/LocalFileMover.hpp"

#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/Rename.hpp"

#include <variant>

namespace td {
namespace {

/// The rename between the folders the policy checked where both are held open, by the paths
/// otherwise.
std::error_code renameChecked(const PathPolicy::CheckedFolders& folders, const FileURL& source,
                              const FileURL& destination) {
    if (folders.source && folders.destination) {
        return renameExclusive(folders.source, source.lastPathComponent(), folders.destination,
                               destination.lastPathComponent());
    }
    return renameExclusive(source.path(), destination.path());
}

} // namespace

std::optional<MoveFailure> LocalFileMover::move(const FileURL& source, const FileURL& destination) const {
    const auto verdict = policy_.check(source, destination);
    if (const auto* refused = std::get_if<MoveFailure>(&verdict)) {
        return *refused;
    }
    // Mostly the source and the destination's folder are in place and the rename alone does the
    // move. Only when it fails are they examined, to tell why or to make the missing folder; a
    // failed rename changed nothing, so the answer is the one of examining them first.
    if (!renameChecked(std::get<PathPolicy::CheckedFolders>(verdict), source, destination)) {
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
