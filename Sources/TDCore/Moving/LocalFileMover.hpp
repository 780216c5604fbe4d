#pragma once
// The in-process mover: the path policy's check, then one exclusive rename between the folders
// the check found, which never overwrites, merges or copies.

#include "TDCore/Moving/FileMoving.hpp"
#include "TDCore/Moving/PathPolicy.hpp"

#include <utility>

namespace td {

class LocalFileMover final : public FileMoving {
public:
    explicit LocalFileMover(PathPolicy policy) : policy_(std::move(policy)) {}

    const PathPolicy& policy() const noexcept { return policy_; }

    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override;

private:
    PathPolicy policy_;
};

} // namespace td
