#pragma once
// The one operation that moves a file or folder. The in-process mover and the client of the
// privileged helper implement it; callers hold it as an owned value of this interface.

#include "TDCore/Moving/MoveFailure.hpp"
#include "TDPlatform/FileURL.hpp"

#include <optional>

namespace td {

class FileMoving {
public:
    virtual ~FileMoving() = default;

    /// Moves `source` to `destination` (the full new path, name included). Blocks until done;
    /// none on success, the failure otherwise. Safe to call from several threads at once.
    virtual std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const = 0;

protected:
    FileMoving() = default;
    FileMoving(const FileMoving&) = default;
    FileMoving& operator=(const FileMoving&) = default;
};

} // namespace td
