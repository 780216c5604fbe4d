/*
 * Answers requests for one caller, whose identity and folders are fixed at construction. `move`
 * screens the raw path strings, hands them to the file mover and turns its exceptions into move
 * failures. `selfTest` bypasses the mover and its policy.
 */
#include "TDHelperKit/HelperRequestHandler.hpp"

#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDHelperKit/HelperSelfTest.hpp"

#include <algorithm>

namespace td {
namespace {

PathPolicy callerPolicy(const FileURL& home, const FileURL& system) {
    std::vector<PluginRoot> roots = PluginRoot::standard(home, system);
    // User-scope roots are dropped, which leaves the system folders and the caller's Trash.
    std::erase_if(roots, [](const PluginRoot& root) { return root.scope != RootScope::system; });
    return PathPolicy{std::move(roots), home.appending(".Trash"), true};
}

bool isPlainAbsolutePath(const std::string& path) {
    // A NUL would end the path early in a C call, so the path checked and the path used could
    // differ.
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

} // namespace

// `home_` and `system_` are declared before `mover_`, so they are already set when its policy is
// built from them.
HelperRequestHandler::HelperRequestHandler(std::uint32_t callerUID, std::uint32_t callerGID, FileURL home,
                                           FileURL system, bool callerIsAdministrator,
                                           std::shared_ptr<Logger> movesLog)
    : callerUID_(callerUID), callerGID_(callerGID), home_(std::move(home)), system_(std::move(system)),
      mover_(callerPolicy(home_, system_),
             HelperFileMover::Caller{callerUID, callerGID, home_, callerIsAdministrator}),
      movesLog_(std::move(movesLog)) {}

std::optional<MoveFailure> HelperRequestHandler::move(const std::string& source,
                                                      const std::string& destination) const {
    std::optional<MoveFailure> result;
    if (!isPlainAbsolutePath(source) || !isPlainAbsolutePath(destination)) {
        result = MoveFailure::outsideAllowedFolders();
    } else {
        try {
            result = mover_.move(FileURL(source), FileURL(destination));
        } catch (const std::exception& error) {
            result = MoveFailure::other(error.what());
        }
    }
    // Covers refusals by the screening above and by the mover alike; other failures are returned
    // unlogged.
    if (result && result->kind() == MoveFailure::Case::outsideAllowedFolders && movesLog_) {
        movesLog_->log(LogLevel::error, "Refused move " + source + " \u2192 " + destination);
    }
    return result;
}

std::string HelperRequestHandler::selfTest() const {
    return HelperSelfTest::run(callerUID_, callerGID_, home_, system_);
}

} // namespace td
