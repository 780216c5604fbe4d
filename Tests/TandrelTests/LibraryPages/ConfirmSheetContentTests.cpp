/*
 * These tests check the wording, colours and button state that describeConfirmSheet derives from a
 * summary of a planned file operation. Each builds an almost empty summary, sets the few fields
 * its subject depends on, and compares the returned content, so no window, disk or scan is
 * involved. Most go through a table of named cases, and the name is printed when a case fails.
 */
#include "Tandrel/LibraryPages/ConfirmSheetContent.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

/// A summary of nothing, whose counts and lists each test sets by hand.
ConfirmationSummary summaryOf(OperationKind kind, BatchOrigin origin, int plugins, int data) {
    // The plan has no moves and no skipped files, and the facts are empty, so the counts come from
    // the arguments alone. They can then be set to combinations without building files to match.
    ConfirmationSummary summary(OperationPlan{kind, std::move(origin), {}, {}}, ConfirmationSummary::Facts{});
    summary.pluginFileCount = plugins;
    summary.dataFileCount = data;
    return summary;
}

// Turns a coloured note into its bare text and keeps "no note" as nullopt, so one comparison
// covers both whether a note is there and what it says. The colours are checked separately.
std::optional<std::string> textOf(const std::optional<ColoredText>& note) {
    return note ? std::optional(note->text) : std::nullopt;
}

// The title counts plug-in files when there are any, and data files otherwise: 2 plug-ins with 5
// data files give "2 files", while 0 with 4 give "4 files". An undo is worded by the operation it
// reverses, so undoing a Trash move says "Put back" and the others start with "Undo:".
TEST(ConfirmSheetContent, TitleAndConfirmLabelByKindAndOrigin) {
    const struct {
        const char* name;
        OperationKind kind;
        BatchOrigin origin;
        int plugins;
        int data;
        const char* title;
        const char* confirm;
    } cases[] = {
        {"move to Unused", OperationKind::moveToUnused, BatchOrigin::selection(), 3, 0,
         "Move 3 files to Unused?", "Move 3 files"},
        {"one file", OperationKind::moveToUnused, BatchOrigin::selection(), 1, 0, "Move 1 file to Unused?",
         "Move 1 file"},
        {"plug-ins with data files count the plug-ins", OperationKind::turnBackOn, BatchOrigin::selection(),
         2, 5, "Turn 2 files back on?", "Turn on 2 files"},
        {"data files only count the data files", OperationKind::moveToUnused,
         BatchOrigin::issue(IssueKind::orphanData), 0, 4, "Move 4 files to Unused?", "Move 4 files"},
        {"nothing to move", OperationKind::moveToUnused, BatchOrigin::selection(), 0, 0,
         "Move 0 files to Unused?", "Move 0 files"},
        {"move to the Trash", OperationKind::moveToTrash, BatchOrigin::brand("Acme"), 2, 0,
         "Move 2 files to Trash?", "Move to Trash"},
        {"undo of a Trash move", OperationKind::undo, BatchOrigin::undo("b1", OperationKind::moveToTrash), 2,
         0, "Put back 2 files?", "Put back"},
        {"undo of a move to Unused", OperationKind::undo,
         BatchOrigin::undo("b1", OperationKind::moveToUnused), 1, 0, "Undo: put back 1 file?", "Undo"},
        {"undo of a turn-on", OperationKind::undo, BatchOrigin::undo("b1", OperationKind::turnBackOn), 2, 0,
         "Undo: put back 2 files?", "Undo"},
    };
    // The Trash label carries no number, unlike those for moving to Unused and turning back on, so
    // the title is where the user sees the count.
    for (const auto& c : cases) {
        const auto content = describeConfirmSheet(summaryOf(c.kind, c.origin, c.plugins, c.data));
        EXPECT_EQ(content.title, c.title) << c.name;
        EXPECT_EQ(content.confirmLabel, c.confirm) << c.name;
        EXPECT_EQ(content.cancelLabel, "Cancel") << c.name;
        // Both counts matter here, not just the one in the title: 0 plug-ins and 4 data files can
        // be confirmed, 0 and 0 cannot.
        EXPECT_EQ(content.confirmEnabled, c.plugins + c.data > 0) << c.name;
    }
}

// The origin is looked at before the kind. Just the Intel group has a text of its own, and other
// origins fall back to the text for the kind of operation.
TEST(ConfirmSheetContent, MessageByOriginThenKind) {
    // Expected for the Intel group whether it moves to Unused or to the Trash, which shows that
    // the kind plays no part there.
    const std::string intel =
        "These files run only on Intel and don’t load in a DAW running natively on Apple "
        "silicon. You can put everything back from History.";
    // A single Intel issue and a group of another kind are close to the special case but must not
    // get its text. Each checks one half of the condition: the first has the right issue but is no
    // group, the second is a group with the wrong issue.
    const struct {
        const char* name;
        OperationKind kind;
        BatchOrigin origin;
        std::string message;
    } cases[] = {
        {"Intel group", OperationKind::moveToUnused, BatchOrigin::issueGroup(IssueKind::intelOnly), intel},
        {"Intel group moved to the Trash", OperationKind::moveToTrash,
         BatchOrigin::issueGroup(IssueKind::intelOnly), intel},
        {"single Intel issue", OperationKind::moveToUnused, BatchOrigin::issue(IssueKind::intelOnly),
         "DAWs stop seeing these files. You can turn them back on here or undo from History."},
        {"another group", OperationKind::moveToTrash, BatchOrigin::issueGroup(IssueKind::notAPlugin),
         "Files go to the Trash. You can put them back from History until you empty the Trash."},
        {"turn back on", OperationKind::turnBackOn, BatchOrigin::storageUnused(),
         "These files go back to their plugin folders. DAWs see them after their next plugin scan."},
        {"undo", OperationKind::undo, BatchOrigin::undo("b1", OperationKind::moveToTrash),
         "Files go back where they were before this change."},
    };
    for (const auto& c : cases) {
        // One plug-in file is enough for all the cases, as none of the expected messages contains
        // a count.
        const auto content = describeConfirmSheet(summaryOf(c.kind, c.origin, 1, 0));
        EXPECT_EQ(content.message, (ColoredText{c.message, ThemeColor::tdInk2})) << c.name;
    }
}

// Each destination becomes one row, in the order given and without sorting or merging. The noun
// follows the row's own count, so 3 gives "files" and 1 gives "file" within the same sheet.
TEST(ConfirmSheetContent, DestinationRowsInTheSummarysOrder) {
    auto summary = summaryOf(OperationKind::moveToUnused, BatchOrigin::selection(), 4, 0);
    summary.destinations = {{PluginFormat::vst3, 3, "~/Library/Audio/Plug-Ins/VST3 (Unused)"},
                            {PluginFormat::au, 1, "/Library/Audio/Plug-Ins/Components (Unused)"}};
    const std::vector<ConfirmDestinationRow> expected{
        {PluginFormat::vst3, "3 VST3 files", "→ ~/Library/Audio/Plug-Ins/VST3 (Unused)"},
        {PluginFormat::au, "1 AU file", "→ /Library/Audio/Plug-Ins/Components (Unused)"}};
    EXPECT_EQ(describeConfirmSheet(summary).destinations, expected);
    // The summary's destination list is empty here, so there are no rows, even though two data
    // files are counted.
    EXPECT_TRUE(describeConfirmSheet(summaryOf(OperationKind::undo, BatchOrigin::selection(), 0, 2))
                    .destinations.empty());
}

// Each note has its own condition. The data note needs both plug-ins and data files, the filter
// note needs a filter and a hidden count above zero, and the skipped note needs a skipped count
// above zero.
TEST(ConfirmSheetContent, NotesShowOnlyWhenTheyTellSomething) {
    // The last two cases set one half of the filter condition each: a filter with 0 hidden files,
    // and 2 hidden files with no filter. Neither may give a note.
    const struct {
        const char* name;
        int plugins;
        int data;
        int skipped;
        std::optional<PluginFormat> filter;
        int hidden;
        std::optional<std::string> dataNote;
        std::optional<std::string> filterNote;
        std::optional<std::string> skippedNote;
    } cases[] = {
        {"plug-ins with their data files", 2, 3, 0, std::nullopt, 0,
         "Also moves 3 data files these plugins use.", std::nullopt, std::nullopt},
        {"one data file", 2, 1, 0, std::nullopt, 0, "Also moves 1 data file these plugins use.", std::nullopt,
         std::nullopt},
        {"data files only", 0, 3, 0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt},
        {"every file skipped", 0, 0, 2, std::nullopt, 0, std::nullopt, std::nullopt,
         "2 selected files already in place."},
        {"one file skipped", 1, 0, 1, std::nullopt, 0, std::nullopt, std::nullopt,
         "1 selected file already in place."},
        {"files hidden by a filter", 1, 0, 0, PluginFormat::vst3, 2, std::nullopt,
         "2 other files of these plugins stay where they are, because only VST3 is shown.", std::nullopt},
        {"one file hidden by a filter", 1, 0, 0, PluginFormat::au, 1, std::nullopt,
         "1 other file of these plugins stay where they are, because only AU is shown.", std::nullopt},
        {"a filter that hides nothing", 1, 0, 0, PluginFormat::vst3, 0, std::nullopt, std::nullopt,
         std::nullopt},
        {"a hidden count without a filter", 1, 0, 0, std::nullopt, 2, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The kind and origin stay the same throughout, so differences between the cases come from
        // the counts and the filter alone.
        auto summary = summaryOf(OperationKind::moveToUnused, BatchOrigin::selection(), c.plugins, c.data);
        summary.skippedCount = c.skipped;
        summary.filter = c.filter;
        summary.hiddenByFilterCount = c.hidden;
        const auto content = describeConfirmSheet(summary);
        EXPECT_EQ(textOf(content.dataFileNote), c.dataNote) << c.name;
        EXPECT_EQ(textOf(content.filterNote), c.filterNote) << c.name;
        EXPECT_EQ(textOf(content.skippedNote), c.skippedNote) << c.name;
        // The colour is read only after checking that there is a note, because reading through an
        // empty optional is undefined and several cases expect none.
        if (content.dataFileNote) {
            EXPECT_EQ(content.dataFileNote->color, ThemeColor::tdInk2) << c.name;
        }
        if (content.filterNote) {
            EXPECT_EQ(content.filterNote->color, ThemeColor::tdInk2) << c.name;
        }
        if (content.skippedNote) {
            // The skipped note is muted, while the other two use the same ink as the sheet's
            // message.
            EXPECT_EQ(content.skippedNote->color, ThemeColor::tdMute) << c.name;
        }
    }
}

// The label depends on there being names, and the size is an extra part of it. Names are joined by
// line breaks with none after the last, so a single name stands alone.
TEST(ConfirmSheetContent, FileListWithAndWithoutTheTotalSize) {
    const struct {
        const char* name;
        std::vector<std::string> names;
        std::optional<std::int64_t> bytes;
        std::optional<std::string> label;
        std::string text;
    } cases[] = {
        {"with a total size",
         {"Echo.vst3", "Verb.component"},
         18'300'000,
         "Show all files · 18.3 MB",
         "Echo.vst3\nVerb.component"},
        {"without a total size", {"Echo.vst3"}, std::nullopt, "Show all files", "Echo.vst3"},
        {"nothing to list", {}, 0, std::nullopt, ""},
    };
    // Sizes use decimal megabytes: 18,300,000 bytes divided by 1,000,000 is 18.3 MB. The last case
    // has a known size of 0 but no names, and gets no label at all.
    for (const auto& c : cases) {
        // The plug-in count stays at 1 even where there are no names, which shows that the list
        // follows the names and not the count.
        auto summary = summaryOf(OperationKind::moveToUnused, BatchOrigin::selection(), 1, 0);
        summary.fileNames = c.names;
        summary.totalBytes = c.bytes;
        const auto content = describeConfirmSheet(summary);
        EXPECT_EQ(content.fileListLabel, c.label) << c.name;
        EXPECT_EQ(content.fileText, c.text) << c.name;
    }
}

// The two warnings are independent: open DAWs lead to one and files that need the helper to the
// other. Verb and pronoun follow the count, as in "is" and "it" for one DAW, "are" and "them" for
// more.
TEST(ConfirmSheetContent, WarningsAgreeWithTheirCounts) {
    // The names are joined by "and" for two and with a comma before "and" for three. The second
    // value of a warning is its button text, which the helper warning has and the DAW warning
    // lacks.
    const struct {
        const char* name;
        std::vector<std::string> daws;
        int needsHelper;
        std::optional<ConfirmWarning> daw;
        std::optional<ConfirmWarning> helper;
    } cases[] = {
        {"neither", {}, 0, std::nullopt, std::nullopt},
        {"one DAW",
         {"Studio One"},
         0,
         ConfirmWarning{
             "Studio One is open. Quit it before moving, or the changes show up after you restart it.",
             std::nullopt},
         std::nullopt},
        {"two DAWs",
         {"Live", "Logic Pro"},
         0,
         ConfirmWarning{
             "Live and Logic Pro are open. Quit them before moving, or the changes show up after you "
             "restart them.",
             std::nullopt},
         std::nullopt},
        {"three DAWs",
         {"A", "B", "C"},
         0,
         ConfirmWarning{"A, B, and C are open. Quit them before moving, or the changes show up after you "
                        "restart them.",
                        std::nullopt},
         std::nullopt},
        {"one file needs the helper",
         {},
         1,
         std::nullopt,
         ConfirmWarning{
             "1 file is in folders only the helper can change. It’ll be skipped until you allow moving "
             "plugin files.",
             "Allow…"}},
        {"three files need the helper",
         {},
         3,
         std::nullopt,
         ConfirmWarning{
             "3 files are in folders only the helper can change. They’ll be skipped until you allow "
             "moving plugin files.",
             "Allow…"}},
    };
    for (const auto& c : cases) {
        // Three files are planned in each case, so "1 file is in folders…" must come from the
        // helper count and not from the size of the operation.
        auto summary = summaryOf(OperationKind::moveToUnused, BatchOrigin::selection(), 3, 0);
        summary.runningDAWs = c.daws;
        summary.needsHelperCount = c.needsHelper;
        const auto content = describeConfirmSheet(summary);
        // Comparing the whole optional also checks absence: an empty DAW list or a helper count of
        // 0 must give no warning, not one with empty text.
        EXPECT_EQ(content.dawWarning, c.daw) << c.name;
        EXPECT_EQ(content.helperWarning, c.helper) << c.name;
    }
}

} // namespace
} // namespace td
