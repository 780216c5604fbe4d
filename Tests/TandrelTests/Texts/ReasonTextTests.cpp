/*
 * Checks the sentence that reasonText yields for a table of move failures, comparing whole strings
 * so that a changed word or apostrophe fails. Two failures may share a sentence, as notPermitted
 * and needsHelper do. The text given to other follows a fixed opening unchanged, and an empty one
 * leaves that opening with its colon and trailing space.
 */
#include "Tandrel/Texts/ReasonText.hpp"

#include <gtest/gtest.h>

namespace td::texts {
namespace {

TEST(ReasonText, EveryFailureHasItsSentence) {
    const struct {
        MoveFailure failure;
        const char* text;
    } cases[] = {
        {MoveFailure::sourceMissing(), "File no longer exists"},
        {MoveFailure::destinationExists(), "A file with this name is already there"},
        {MoveFailure::notPermitted(), "Needs permission to change this folder"},
        {MoveFailure::needsHelper(), "Needs permission to change this folder"},
        {MoveFailure::needsFullDiskAccess(), "Needs Full Disk Access to use the Trash"},
        {MoveFailure::differentVolume(), "This file is on another disk"},
        {MoveFailure::outsideAllowedFolders(), "This folder isn\u2019t a plugin folder"},
        {MoveFailure::interrupted(), "Interrupted. Check both locations"},
        {MoveFailure::pluginNotMoved(), "Stayed with its plugin, which wasn\u2019t moved"},
        {MoveFailure::other("Input/output error"), "Couldn\u2019t move the file: Input/output error"},
        // The failure's own text is shown as it stands, never read as a place or as markup.
        {MoveFailure::other("50%@ ^[%lld file](inflect: true)"),
         "Couldn\u2019t move the file: 50%@ ^[%lld file](inflect: true)"},
        {MoveFailure::other(""), "Couldn\u2019t move the file: "},
    };
    for (const auto& c : cases) {
        // The code and detail identify the failing row, since the sentence alone cannot tell
        // notPermitted from needsHelper.
        EXPECT_EQ(reasonText(c.failure), c.text)
            << c.failure.code() << " " << c.failure.detail().value_or("");
    }
}

} // namespace
} // namespace td::texts
