/*
 * Feeds hand-made journal rows to HistoryBuilder, UndoPlanner and pluginFormat::guess and compares
 * the plain values they return, with no database or disk involved. The helper functions put their
 * rows in one batch, "B". The history tests check what is counted, which stored texts fall back to
 * a default, and what a search can match. The undo tests check which rows can be put back and in
 * what order, and the last table fixes how a format is worked out from a path alone.
 */
#include "TDApp/Operations/HistoryBuilder.hpp"
#include "TDApp/Operations/PluginFormatGuess.hpp"
#include "TDApp/Operations/UndoPlanner.hpp"
#include "TestPrinters.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace td {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Without a final destination the row still gets a planned one, "<source> (moved)", so a test can
// tell a row that was merely planned from one whose file is known to have arrived.
OperationRow operation(std::int64_t id, std::int64_t seq, OperationStatus status, const std::string& source,
                       std::optional<std::string> finalDestination = std::nullopt) {
    OperationRow row;
    row.id = id;
    row.batchID = std::string("B");
    row.seq = seq;
    row.source = source;
    // Has to come before the next line, which moves the string out of finalDestination.
    row.destination = finalDestination.value_or(source + " (moved)");
    row.finalDestination = std::move(finalDestination);
    row.status = status;
    return row;
}

BatchRow batchRow(const std::string& kind, const std::string& origin) {
    return BatchRow{"B", timestampFromSeconds(100), kind, origin};
}

// Hands the rows over keyed by their batch's id. at(0) throws if the builder returns no entry, so
// a missing entry fails the test instead of reading past the end.
HistoryEntry entryOf(const BatchRow& batch, std::vector<OperationRow> rows) {
    return HistoryBuilder::entries({batch}, {{batch.id, std::move(rows)}}).at(0);
}

TEST(HistoryBuilder, CountsDoneFailedRevertedAndBytes) {
    auto a = operation(1, 0, OperationStatus::done, "/a/VST3/A.vst3", "/a/VST3 (Unused)/A.vst3");
    a.bytes = 100;
    auto b = operation(2, 1, OperationStatus::done, "/a/VST3/B.vst3", "/a/VST3 (Unused)/B.vst3");
    // A row that was undone keeps the status done, so b adds to both the done and the reverted
    // count.
    b.revertedBy = 9;
    b.bytes = 20;
    auto c = operation(3, 2, OperationStatus::done, "/a/VST3/C.vst3", "/a/VST3 (Unused)/C.vst3");
    auto failed = operation(4, 3, OperationStatus::failed, "/a/VST3/D.vst3");
    failed.bytes = 5000;
    auto intent = operation(5, 4, OperationStatus::intent, "/a/VST3/E.vst3");
    intent.bytes = 7000;

    const HistoryEntry entry =
        entryOf(batchRow("moveToTrash", R"({"brand":{"_0":"Acme"}})"), {a, b, c, failed, intent});
    EXPECT_EQ(entry.id, "B");
    EXPECT_EQ(entry.date, timestampFromSeconds(100));
    EXPECT_EQ(entry.kind, OperationKind::moveToTrash);
    EXPECT_EQ(entry.origin, BatchOrigin::brand("Acme"));
    // The three done rows are a, b and c, with the reverted b still among them.
    EXPECT_EQ(entry.doneCount, 3);
    EXPECT_EQ(entry.failedCount, 1);
    EXPECT_EQ(entry.revertedCount, 1);
    // 100 from a plus 20 from b; c has no size and adds nothing. The 5000 of the failed row and
    // the 7000 of the intent must stay out, because those files are not known to have moved.
    EXPECT_EQ(entry.bytes, 120);
    // Paths are listed for all five rows, whatever their status, unlike the counts and bytes.
    EXPECT_EQ(entry.paths.size(), 5U);
    // One reverted row does not block undo: a and c can still be put back.
    EXPECT_TRUE(entry.canUndo());
    EXPECT_EQ(entry.undoLabel(), UndoLabel::putBack);

    // Now each done row has been reverted, b already by 9, so nothing is left to undo.
    a.revertedBy = 7;
    c.revertedBy = 8;
    EXPECT_FALSE(entryOf(batchRow("moveToTrash", "{}"), {a, b, c}).canUndo());
}

TEST(HistoryBuilder, UnknownTextsAndMissingOperationsFallBack) {
    // Kinds match by exact case, so "MoveToTrash" is unknown and becomes moveToUnused. An origin
    // that is not JSON, or one that names brands without a value, becomes selection. The empty row
    // map shows that a batch without rows still gets its entry.
    const auto entries =
        HistoryBuilder::entries({batchRow("MoveToTrash", "not json"),
                                 BatchRow{"C", timestampFromSeconds(1), "undo", "{\"brands\":{}}"}},
                                {});
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].kind, OperationKind::moveToUnused);
    EXPECT_EQ(entries[0].origin, BatchOrigin::selection());
    EXPECT_EQ(entries[0].undoLabel(), UndoLabel::undo);
    EXPECT_EQ(entries[1].id, "C");
    EXPECT_EQ(entries[1].kind, OperationKind::undo);
    EXPECT_EQ(entries[1].origin, BatchOrigin::selection());
    EXPECT_EQ(entries[1].doneCount + entries[1].failedCount + entries[1].revertedCount, 0);
    EXPECT_EQ(entries[1].bytes, 0);
    EXPECT_THAT(entries[1].paths, IsEmpty());
    EXPECT_FALSE(entries[1].canUndo());
}

TEST(HistoryEntry, NamesFormatsAndSearchFields) {
    HistoryEntry entry;
    // The same plug-in appears in several spellings. "Foo (2).vst3" loses its number and counts as
    // Foo, ".component.disabled" and ".CLAP.DISABLED" lose both endings, and "foo" stays apart
    // from "Foo" because names are compared by case.
    entry.paths = {
        "/a/VST3/Foo.vst3",    "/a/VST3 (Unused)/Foo (2).vst3", "/a/Components/Bar.component.disabled",
        "/a/VST3/Foo Presets", "/a/CLAP/Baz.CLAP.DISABLED",     "/a/VST3/foo.vst3",
        "/a/Data/notes.txt"};
    EXPECT_THAT(entry.pluginNames(), ElementsAre("Foo", "Bar", "Foo Presets", "Baz", "foo", "notes"));
    // Not the order of the paths, where a VST3 file comes before the Components one, so the list
    // has an order of its own.
    EXPECT_THAT(entry.formats(), ElementsAre(PluginFormat::au, PluginFormat::vst3, PluginFormat::clap));

    // Lists what each origin adds after the plug-in names. Brand and format names can be searched;
    // a number of brands, an issue or an undo adds nothing.
    const struct {
        BatchOrigin origin;
        std::vector<std::string> extra;
    } cases[] = {
        {BatchOrigin::brand("Acme"), {"Acme"}},
        {BatchOrigin::brandFormat("Acme", PluginFormat::aax), {"Acme", "AAX"}},
        {BatchOrigin::storageFormat(PluginFormat::vst), {"VST"}},
        {BatchOrigin::brands(2), {}},
        {BatchOrigin::issue(IssueKind::intelOnly), {}},
        {BatchOrigin::undo("X", OperationKind::moveToUnused), {}},
    };
    for (const auto& c : cases) {
        entry.origin = c.origin;
        std::vector<std::string> expected = entry.pluginNames();
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(entry.searchFields(), expected) << c.origin.json();
    }
}

TEST(UndoPlanner, PutsBackEveryDoneMoveLastFirst) {
    // The file landed under a numbered name. Undo has to start from that final path and go back to
    // the original source, which has no number.
    auto first = operation(11, 0, OperationStatus::done, "/a/VST3/A.vst3", "/a/VST3 (Unused)/A (2).vst3");
    first.bytes = 10;
    auto data = operation(12, 1, OperationStatus::done, "/a/Components/A Presets", "/u/.Trash/A Presets");
    data.isData = true;
    auto last = operation(13, 2, OperationStatus::done, "/a/CLAP/C.clap", "/a/CLAP (Unused)/C.clap");
    auto undone = operation(14, 3, OperationStatus::done, "/a/VST3/D.vst3", "/a/VST3 (Unused)/D.vst3");
    undone.revertedBy = 20;
    // Has a destination but no final one, so where the file ended up is unknown and no move can be
    // planned for it.
    auto noFinal = operation(15, 4, OperationStatus::done, "/a/VST3/E.vst3");
    auto failed = operation(16, 5, OperationStatus::failed, "/a/VST3/F.vst3", "/a/VST3 (Unused)/F.vst3");
    auto intent = operation(17, 6, OperationStatus::intent, "/a/VST3/G.vst3", "/a/VST3 (Unused)/G.vst3");

    // Rows 14 to 17 drop out: one is already reverted, one has no final path, one failed and one
    // is still an intent. They are left out silently, not listed as skipped.
    const OperationPlan plan = UndoPlanner::plan(batchRow("moveToTrash", "{}"),
                                                 {first, data, last, undone, noFinal, failed, intent});
    EXPECT_EQ(plan.kind, OperationKind::undo);
    EXPECT_EQ(plan.origin, BatchOrigin::undo("B", OperationKind::moveToTrash));
    EXPECT_THAT(plan.skipped, IsEmpty());
    // The last two values of each move are the id of the row it reverts and that row's bytes, such
    // as 11 and 10 for the first row. The data item's format, au, can only come from its original
    // Components folder, as the Trash path gives no hint.
    EXPECT_THAT(plan.moves,
                ElementsAre(PlannedMove(FileURL("/a/CLAP (Unused)/C.clap"), FileURL("/a/CLAP/C.clap"),
                                        PluginFormat::clap, false, false, 13, std::nullopt),
                            PlannedMove(FileURL("/u/.Trash/A Presets"), FileURL("/a/Components/A Presets"),
                                        PluginFormat::au, true, false, 12, std::nullopt),
                            PlannedMove(FileURL("/a/VST3 (Unused)/A (2).vst3"), FileURL("/a/VST3/A.vst3"),
                                        PluginFormat::vst3, false, false, 11, 10)));

    // An unknown kind falls back here just as it does in the history, so the undo's origin still
    // names a usable kind.
    EXPECT_EQ(UndoPlanner::plan(batchRow("sideways", "{}"), {}).origin,
              BatchOrigin::undo("B", OperationKind::moveToUnused));
}

TEST(UndoPlanner, EqualSequenceNumbersKeepTheirOrder) {
    // The sequence numbers are 0, 1, 1. Highest first gives rows 2 and 3 before row 1, and the tie
    // keeps the order given. Simply reversing the list would give 3, 2, 1 and fail.
    const OperationPlan plan = UndoPlanner::plan(batchRow("moveToUnused", "{}"),
                                                 {operation(1, 0, OperationStatus::done, "/a/X", "/b/X"),
                                                  operation(2, 1, OperationStatus::done, "/a/Y", "/b/Y"),
                                                  operation(3, 1, OperationStatus::done, "/a/Z", "/b/Z")});
    ASSERT_EQ(plan.moves.size(), 3U);
    EXPECT_EQ(plan.moves[0].reverts, 2);
    EXPECT_EQ(plan.moves[1].reverts, 3);
    EXPECT_EQ(plan.moves[2].reverts, 1);
}

TEST(PluginFormatGuess, ByExtensionThenFolderThenVST3) {
    // The extension wins over the folder, in any case and with ".disabled" removed first. After
    // that the nearest telling folder decides, at any depth and with or without " (Unused)"; the
    // last part of the path counts too, so "/x/VST3/Components" is au. A path with no hint, such
    // as "/tmp/x", is vst3.
    const struct {
        const char* path;
        PluginFormat format;
    } cases[] = {
        {"/a/b/Foo.component", PluginFormat::au},
        {"/a/b/Foo.VST", PluginFormat::vst},
        {"/a/Components/Foo.vst3.disabled", PluginFormat::vst3},
        {"/a/b/Foo.aaxplugin", PluginFormat::aax},
        {"/a/b/Foo.aaxplugin2", PluginFormat::aax},
        {"/a/b/Foo.clap.DISABLED", PluginFormat::clap},
        {"/Library/Audio/Plug-Ins/Components (Unused)/Acme Presets", PluginFormat::au},
        {"/Library/Application Support/Avid/Audio/Plug-Ins/Acme Data", PluginFormat::aax},
        {"/Users/a/Library/Audio/Plug-Ins/VST (Unused)/Acme/Data.txt", PluginFormat::vst},
        {"/x/CLAP/Deep/Deeper/file", PluginFormat::clap},
        {"/x/VST3/Components", PluginFormat::au},
        {"/tmp/x", PluginFormat::vst3},
        {"/x/Foo.disabled", PluginFormat::vst3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pluginFormat::guess(c.path), c.format) << c.path;
    }
}

} // namespace
} // namespace td
