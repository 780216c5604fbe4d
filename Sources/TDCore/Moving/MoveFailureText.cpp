/*
 * Picks a fixed sentence by the failure's case, then fills its placeholder, if it has one, by
 * searching the text instead of testing the case again.
 */
#include "TDCore/Moving/MoveFailureText.hpp"

#include <string_view>

namespace td {

const char* reasonKey(MoveFailure::Case kind) noexcept {
    using Case = MoveFailure::Case;
    switch (kind) {
    case Case::sourceMissing:
        return "File no longer exists";
    case Case::destinationExists:
        return "A file with this name is already there";
    case Case::notPermitted:
    case Case::needsHelper:
        return "Needs permission to change this folder";
    case Case::needsFullDiskAccess:
        return "Needs Full Disk Access to use the Trash";
    case Case::differentVolume:
        return "This file is on another disk";
    case Case::outsideAllowedFolders:
        return "This folder isn\u2019t a plugin folder";
    case Case::interrupted:
        return "Interrupted. Check both locations";
    case Case::pluginNotMoved:
        return "Stayed with its plugin, which wasn\u2019t moved";
    case Case::other:
        break;
    }
    // Reached by `other` and by a value outside the enumerators, so the result is never null. The
    // switch has no default, which lets a compiler warn when a new case is not handled.
    return "Couldn\u2019t move the file: %@";
}

std::string reasonText(const MoveFailure& failure) {
    std::string text = reasonKey(failure.kind());
    constexpr std::string_view place = "%@";
    // Only the sentence for `other` holds the mark; the rest pass through unchanged. A detail of
    // "Disk full" gives "Couldn’t move the file: Disk full". The search runs once, so a "%@"
    // inside the detail stays as it is.
    if (const auto at = text.find(place); at != std::string::npos) {
        text.replace(at, place.size(), failure.detail().value_or(""));
    }
    return text;
}

} // namespace td
