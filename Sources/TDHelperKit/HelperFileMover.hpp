#pragma once
// The daemon's mover. It runs as root on paths that the caller controls, so after the path
// policy's check it acts only through folder descriptors opened without following any symbolic
// link: a folder swapped for a link after the check cannot redirect the rename or the change of
// owner. Items that it takes out of a system plug-in folder into the caller's Trash are handed
// to the caller; a folder it must create in the caller's home is handed over too (the Trash) or
// the move is refused. Every move that touches a system plug-in folder, either way, is only for
// callers who administer the machine; renames inside the caller's Trash are for everyone.

#include "TDCore/Moving/FileMoving.hpp"
#include "TDCore/Moving/PathPolicy.hpp"

#include <cstdint>

namespace td {

class HelperFileMover final : public FileMoving {
public:
    struct Caller {
        std::uint32_t uid = 0;
        std::uint32_t gid = 0;
        FileURL home;
        bool isAdministrator = false;
    };

    /// The text in front of the reason when an item reached the Trash but kept root's ownership.
    static constexpr std::string_view handOverFailure = "Moved to Trash, but couldn't hand it to you: ";

    HelperFileMover(PathPolicy policy, Caller caller)
        : policy_(std::move(policy)), caller_(std::move(caller)) {}

    const PathPolicy& policy() const noexcept { return policy_; }

    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override;

private:
    bool isDirectlyInTrash(const FileURL& url) const;

    PathPolicy policy_;
    Caller caller_;
};

} // namespace td
