#pragma once
// The daemon's logic behind one client connection: who is calling, which folders that caller
// may have root touch, the move, and the self test. Knows nothing of the connection itself.

#include "TDCore/Moving/MoveFailure.hpp"
#include "TDHelperKit/HelperFileMover.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/Log.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace td {

class HelperRequestHandler {
public:
    /// The policy spans the system-scope plug-in folders under `system` and the caller's
    /// "<home>/.Trash", and refuses zones reached through symbolic links. Refusals are logged to
    /// `movesLog` (subsystem "studio.corvane.tandrel.helper", category "moves").
    HelperRequestHandler(std::uint32_t callerUID, std::uint32_t callerGID, FileURL home, FileURL system,
                         bool callerIsAdministrator, std::shared_ptr<Logger> movesLog);

    std::uint32_t callerUID() const noexcept { return callerUID_; }
    std::uint32_t callerGID() const noexcept { return callerGID_; }
    const FileURL& home() const noexcept { return home_; }
    const FileURL& system() const noexcept { return system_; }
    const PathPolicy& policy() const noexcept { return mover_.policy(); }

    /// None when moved. Paths that are not absolute or hold a NUL byte are refused like every
    /// path outside the allowed folders.
    std::optional<MoveFailure> move(const std::string& source, const std::string& destination) const;
    std::string selfTest() const;

private:
    std::uint32_t callerUID_;
    std::uint32_t callerGID_;
    FileURL home_;
    FileURL system_;
    HelperFileMover mover_;
    std::shared_ptr<Logger> movesLog_;
};

} // namespace td
