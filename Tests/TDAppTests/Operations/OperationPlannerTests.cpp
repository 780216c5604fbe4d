/*
 * Gives chosen paths to the planner with one sample inventory and checks the plan that comes back:
 * the moves with their order and destinations, and the skipped files with their reasons. The
 * planOf helper turns path strings into a plan, and sources reduces a plan to its source paths for
 * ordered comparison. A table covers files chosen one at a time; the tests after it cover batches,
 * where data beside a plug-in may follow the bundles that own it.
 */
#include "Support/RecordFixtures.hpp"
#include "TDApp/Operations/OperationPlanner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using testing::dataItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two folders are siblings, and a move between them keeps the path below the folder:
// Vendor/Deep.vst3 goes from one to the same place in the other.
const std::string vst3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
const std::string unused = "/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)/";
const FileURL trash("/Users/ana/.Trash");

/// A user VST3 folder: plug-ins with data beside them, two bundles turned off the old way, and an
/// Unused folder with numbered and shared bundles and data.
Inventory sampleInventory() {
    ScanResult scan;
    scan.plugins = {Bundle(vst3 + "Serum.vst3"), Bundle(vst3 + "Serum FX.vst3"), Bundle(vst3 + "Alpha.vst3"),
                    Bundle(vst3 + "Vendor/Deep.vst3")};
    // Taking .disabled off Old.vst3.disabled leaves a plug-in name, Old.vst3. Weird.disabled
    // leaves no plug-in extension, and the table expects it to be skipped when moved to Unused.
    scan.legacyDisabled = {Bundle(vst3 + "Old.vst3.disabled"),
                           Bundle(vst3 + "Weird.disabled").state(BundleState::legacyDisabled)};
    // The records name no owners; the expected ones follow from the file names, so "Serum" belongs
    // to both Serum.vst3 and Serum FX.vst3. The manual lies in the active folder but is marked
    // unused, and the planner is expected to go by that state, not by the path.
    scan.dataItems = {
        dataItem(vst3 + "Serum", true),         // owned by Serum and Serum FX
        dataItem(vst3 + "Alpha Presets", true), // owned by Alpha
        dataItem(vst3 + "Alpha Manual.pdf", false, PluginFormat::vst3, BundleState::unused),
        dataItem(vst3 + "Lonely Data", true), // no owner
    };
    // "Lead (2)" loses its number when turned back on, giving Lead.vst3, but keeps it on the way
    // to the Trash. Pad and Pad Two share the data folder "Pad".
    scan.unused = {Bundle(unused + "Lead (2).vst3").state(BundleState::unused),
                   Bundle(unused + "Pad.vst3").state(BundleState::unused),
                   Bundle(unused + "Pad Two.vst3").state(BundleState::unused)};
    scan.unusedDataItems = {dataItem(unused + "Pad", true, PluginFormat::vst3, BundleState::unused)};
    return Inventory::build(PluginRoot::standard(FileURL("/Users/ana"), FileURL("/")), std::move(scan),
                            text::LocalizedStandardOrder("en_US"));
}

// Paths are passed on in the given order with repeats kept, since tests below check how the
// planner handles both.
OperationPlan planOf(OperationKind kind, const std::vector<std::string>& paths) {
    std::vector<FileURL> files;
    for (const auto& path : paths) {
        files.emplace_back(path);
    }
    // Built on the first call and const, so later plans start from the same inventory whatever ran
    // before.
    static const Inventory inventory = sampleInventory();
    return OperationPlanner::plan(kind, files, BatchOrigin::brand("Acme"), inventory, trash);
}

std::vector<std::string> sources(const OperationPlan& plan) {
    std::vector<std::string> out;
    for (const auto& move : plan.moves) {
        out.push_back(move.source.path());
    }
    return out;
}

TEST(OperationPlanner, DestinationOfEachKindAndState) {
    // A row without a destination expects a skip and uses only the reason; a row with one expects
    // a move, and its empty reason is not read. Moves to Unused or the Trash expect numbering on a
    // name conflict, while turning back on does not.
    const struct {
        OperationKind kind;
        std::string file;
        std::optional<std::string> destination; // none: skipped
        bool numbers;
        SkipReason reason;
    } cases[] = {
        {OperationKind::moveToUnused, vst3 + "Alpha.vst3", unused + "Alpha.vst3", true, {}},
        {OperationKind::moveToUnused, vst3 + "Vendor/Deep.vst3", unused + "Vendor/Deep.vst3", true, {}},
        {OperationKind::moveToUnused, unused + "Pad.vst3", std::nullopt, false, SkipReason::alreadyInUnused},
        {OperationKind::moveToUnused, vst3 + "Old.vst3.disabled", unused + "Old.vst3", true, {}},
        {OperationKind::moveToUnused, vst3 + "Weird.disabled", std::nullopt, false,
         SkipReason::notInPluginFolder},
        {OperationKind::turnBackOn, vst3 + "Alpha.vst3", std::nullopt, false, SkipReason::alreadyOn},
        {OperationKind::turnBackOn, unused + "Lead (2).vst3", vst3 + "Lead.vst3", false, {}},
        {OperationKind::turnBackOn, vst3 + "Old.vst3.disabled", vst3 + "Old.vst3", false, {}},
        {OperationKind::moveToTrash, vst3 + "Alpha.vst3", "/Users/ana/.Trash/Alpha.vst3", true, {}},
        {OperationKind::moveToTrash, unused + "Lead (2).vst3", "/Users/ana/.Trash/Lead (2).vst3", true, {}},
        {OperationKind::moveToTrash,
         vst3 + "Old.vst3.disabled",
         "/Users/ana/.Trash/Old.vst3.disabled",
         true,
         {}},
        {OperationKind::undo, vst3 + "Alpha.vst3", std::nullopt, false, SkipReason::notInPluginFolder},
        {OperationKind::undo, unused + "Pad.vst3", std::nullopt, false, SkipReason::notInPluginFolder},
        // Data items chosen by hand.
        {OperationKind::moveToUnused, vst3 + "Lonely Data", unused + "Lonely Data", true, {}},
        {OperationKind::moveToUnused, vst3 + "Alpha Manual.pdf", std::nullopt, false,
         SkipReason::alreadyInUnused},
        {OperationKind::turnBackOn, vst3 + "Lonely Data", std::nullopt, false, SkipReason::alreadyOn},
        {OperationKind::turnBackOn, unused + "Pad", vst3 + "Pad", false, {}},
        {OperationKind::moveToTrash, unused + "Pad", "/Users/ana/.Trash/Pad", true, {}},
        {OperationKind::undo, unused + "Pad", std::nullopt, false, SkipReason::notInPluginFolder},
        // Not in the inventory, or in no plug-in folder.
        {OperationKind::moveToUnused, vst3 + "Missing.vst3", std::nullopt, false,
         SkipReason::notInPluginFolder},
        {OperationKind::moveToTrash, "/tmp/Alpha.vst3", std::nullopt, false, SkipReason::notInPluginFolder},
    };
    for (const auto& c : cases) {
        // Names the row in failure messages, as all rows run in one test.
        const std::string label = std::string(rawValue(c.kind)) + " " + c.file;
        const OperationPlan plan = planOf(c.kind, {c.file});
        if (!c.destination) {
            EXPECT_THAT(plan.moves, IsEmpty()) << label;
            // The assertion guards the index below. When it fails it leaves the whole test, so the
            // remaining rows do not run.
            ASSERT_EQ(plan.skipped.size(), 1U) << label;
            EXPECT_EQ(plan.skipped[0], (SkippedFile{FileURL(c.file), c.reason})) << label;
            continue;
        }
        // The file's own move comes first; attached data may follow.
        ASSERT_FALSE(plan.moves.empty()) << label;
        const PlannedMove& move = plan.moves[0];
        EXPECT_EQ(move.source.path(), c.file) << label;
        EXPECT_EQ(move.destination.path(), *c.destination) << label;
        EXPECT_EQ(move.numbersOnConflict, c.numbers) << label;
        EXPECT_EQ(move.format, PluginFormat::vst3) << label;
        // The expected flag is worked out from the name: "Lonely Data" has neither ending and
        // counts as data, while Old.vst3.disabled counts as a bundle.
        EXPECT_EQ(move.isData, !c.file.ends_with(".vst3") && !c.file.ends_with(".disabled")) << label;
        EXPECT_FALSE(move.reverts || move.bytes) << label;
        EXPECT_THAT(plan.skipped, IsEmpty()) << label;
    }
}

TEST(OperationPlanner, KeepsTheKindOriginAndTheCallersURLsOfSkippedFiles) {
    const OperationPlan plan =
        planOf(OperationKind::moveToUnused,
               {vst3 + "Missing.vst3", unused + "Pad.vst3", vst3 + "Alpha.vst3", vst3 + "Missing.vst3"});
    EXPECT_EQ(plan.kind, OperationKind::moveToUnused);
    EXPECT_EQ(plan.origin, BatchOrigin::brand("Acme"));
    // Skipped files keep the caller's order and a repeat is reported once. Sorted by bytes, the
    // Pad path would come first, because the space in "VST3 (Unused)" precedes the slash after
    // "VST3".
    EXPECT_THAT(plan.skipped,
                ElementsAre(SkippedFile{FileURL(vst3 + "Missing.vst3"), SkipReason::notInPluginFolder},
                            SkippedFile{FileURL(unused + "Pad.vst3"), SkipReason::alreadyInUnused}));
    // Alpha Presets was not asked for; it joins because its one owner, Alpha, moves.
    EXPECT_THAT(sources(plan), ElementsAre(vst3 + "Alpha.vst3", vst3 + "Alpha Presets"));
}

TEST(OperationPlanner, RepeatedFilesArePlannedOnce) {
    // Repeats are dropped from the moves as well as from the skipped files.
    EXPECT_THAT(
        sources(planOf(OperationKind::moveToTrash, {vst3 + "Vendor/Deep.vst3", vst3 + "Vendor/Deep.vst3"})),
        ElementsAre(vst3 + "Vendor/Deep.vst3"));
    EXPECT_EQ(planOf(OperationKind::moveToTrash, {"/tmp/x", "/tmp/x"}).skipped.size(), 1U);
}

TEST(OperationPlanner, UndoPlansNothing) {
    // An active bundle, a data folder and an unknown path are all skipped, so undo gets no moves
    // from this planner.
    const OperationPlan plan = planOf(OperationKind::undo, {vst3 + "Alpha.vst3", unused + "Pad", "/tmp/x"});
    EXPECT_THAT(plan.moves, IsEmpty());
    EXPECT_EQ(plan.skipped.size(), 3U);
}

TEST(OperationPlanner, DataJoinsWhenEveryOwnerMovesAwayOrOneOwnerComesBack) {
    // Serum's folder is owned by both Serum bundles: one of them moving is not enough.
    EXPECT_THAT(sources(planOf(OperationKind::moveToUnused, {vst3 + "Serum.vst3"})),
                ElementsAre(vst3 + "Serum.vst3"));
    // Serum is passed first but planned second: the space in "Serum FX" sorts before the dot in
    // "Serum.vst3". The data folder follows its owners.
    const OperationPlan both =
        planOf(OperationKind::moveToTrash, {vst3 + "Serum.vst3", vst3 + "Serum FX.vst3"});
    ASSERT_THAT(sources(both), ElementsAre(vst3 + "Serum FX.vst3", vst3 + "Serum.vst3", vst3 + "Serum"));
    EXPECT_THAT(both.moves[2].requiredOwners,
                ElementsAre(FileURL(vst3 + "Serum FX.vst3"), FileURL(vst3 + "Serum.vst3")));
    // A move away is tied to all the listed owners, whereas turning back on, checked below, needs
    // just one.
    EXPECT_TRUE(both.moves[2].requiresAll);
    EXPECT_EQ(both.moves[2].destination.path(), "/Users/ana/.Trash/Serum");

    // Turning on one of the two owners of the Unused Pad folder brings it along.
    const OperationPlan on = planOf(OperationKind::turnBackOn, {unused + "Pad Two.vst3"});
    ASSERT_THAT(sources(on), ElementsAre(unused + "Pad Two.vst3", unused + "Pad"));
    // Only the owner that was chosen is listed; Pad.vst3 also owns the folder but stays in Unused
    // and is not named.
    EXPECT_THAT(on.moves[1].requiredOwners, ElementsAre(FileURL(unused + "Pad Two.vst3")));
    EXPECT_FALSE(on.moves[1].requiresAll);
    EXPECT_EQ(on.moves[1].destination.path(), vst3 + "Pad");
    // Attached data takes the conflict rule of its kind of operation, so it is not numbered when
    // turned back on.
    EXPECT_FALSE(on.moves[1].numbersOnConflict);
}

TEST(OperationPlanner, ChosenDataIsPlannedOnceAndAttachedDataThatStaysIsNotReported) {
    const OperationPlan chosen =
        planOf(OperationKind::moveToUnused, {vst3 + "Alpha Presets", vst3 + "Alpha.vst3"});
    ASSERT_THAT(sources(chosen), ElementsAre(vst3 + "Alpha.vst3", vst3 + "Alpha Presets"));
    // The folder is both chosen by hand and attached to Alpha. The choice by hand wins: there is
    // one move, and its empty owner list ties it to no bundle.
    EXPECT_THAT(chosen.moves[1].requiredOwners, IsEmpty());
    EXPECT_TRUE(chosen.moves[1].requiresAll);
    // Alpha's manual is marked as lying in Unused already: it stays and nothing is said of it.
    EXPECT_THAT(chosen.skipped, IsEmpty());
    // A bundle that does not move brings none of its data.
    EXPECT_THAT(sources(planOf(OperationKind::moveToUnused, {unused + "Pad.vst3", unused + "Pad Two.vst3"})),
                IsEmpty());
}

TEST(OperationPlanner, PlugInsComeFirstEachGroupInPathOrder) {
    // Attached and chosen data form a single group: Alpha Presets, brought along by Alpha, sorts
    // ahead of Lonely Data, which was asked for.
    const OperationPlan plan = planOf(OperationKind::moveToUnused,
                                      {vst3 + "Lonely Data", vst3 + "Vendor/Deep.vst3", vst3 + "Alpha.vst3"});
    EXPECT_THAT(sources(plan), ElementsAre(vst3 + "Alpha.vst3", vst3 + "Vendor/Deep.vst3",
                                           vst3 + "Alpha Presets", vst3 + "Lonely Data"));
}

} // namespace
} // namespace td
