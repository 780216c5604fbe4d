/*
 * Checks how an issue in the plug-in library becomes a proposed fix, and how moves recorded
 * earlier reveal plug-ins that came back. Both parts run against one shared inventory of made-up
 * bundles, so no files are touched. IssueFixes picks the operation, the files and the label from
 * the issue's kind and, for copies installed twice, from the locations and versions the inventory
 * holds. CameBackFinder goes the other way and derives issues by comparing operation rows with the
 * bundles that are active now.
 */
#include "Support/RecordFixtures.hpp"
#include "TDApp/Library/CameBackFinder.hpp"
#include "TDApp/Library/IssueFixes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::pathsOf;

const std::string systemVST3 = "/Library/Audio/Plug-Ins/VST3/";
const std::string userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
const std::string userAU = "/Users/ana/Library/Audio/Plug-Ins/Components/";
const std::string userUnused = "/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)/";

// The home folder and the root given here must match the path constants above, so that the bundles
// lie under standard plug-in roots. The fixed locale keeps the sort order independent of the
// machine.
Inventory inventoryOf(ScanResult scan) {
    return Inventory::build(PluginRoot::standard(FileURL("/Users/ana"), FileURL("/")), std::move(scan),
                            text::LocalizedStandardOrder("en_US"));
}

/// Copies of Echo: a system and a user copy of one version, a user copy of another; Grain in Unused.
const Inventory& inventory() {
    // Built on first use and then shared by the tests, which is why it is const. Changing a
    // version or path here shifts the expectations of several cases at once.
    static const Inventory value = [] {
        ScanResult scan;
        // "1.2" and "v1.2" have to compare as equal. Pad carries 1.2 as well, so that it can pair
        // with the user's Echo as two user copies of one version.
        scan.plugins = {Bundle(systemVST3 + "Echo.vst3").id("com.acme.echo").version("1.2"),
                        Bundle(userVST3 + "Echo.vst3").id("com.acme.echo").version("v1.2"),
                        Bundle(userAU + "Echo.component").id("com.acme.echo.au").version("1.3"),
                        Bundle(userVST3 + "Pad.vst3").id("com.acme.pad").version("1.2")};
        scan.unused = {Bundle(userUnused + "Grain.vst3").id("com.acme.grain").state(BundleState::unused)};
        return inventoryOf(std::move(scan));
    }();
    return value;
}

// Keeps the order of the paths, which matters: when nothing else decides, the first file is the
// one that stays.
PluginIssue issue(IssueKind kind, const std::vector<std::string>& paths) {
    PluginIssue result{kind, {}};
    for (const auto& path : paths) {
        result.files.emplace_back(path);
    }
    return result;
}

struct FixCase {
    const char* name;
    PluginIssue issue;
    OperationKind kind;
    std::vector<std::string> files;
    FixLabel label;
};

TEST(IssueFixes, EachKindHasItsOperationFilesAndLabel) {
    const std::string sysEcho = systemVST3 + "Echo.vst3";
    const std::string userEcho = userVST3 + "Echo.vst3";
    const std::string auEcho = userAU + "Echo.component";
    const std::string pad = userVST3 + "Pad.vst3";
    // For installedTwice, a system and a user copy of equal version lose the user copy, whichever
    // is listed first. Otherwise the older goes: 1.2 against 1.3 gives up the system Echo,
    // although it is the system copy. A file the inventory doesn't know loses to a known one, and
    // two user copies of equal version lose the second. For samePluginID all but the first move to
    // Unused, so a single file leaves an empty list.
    const std::vector<FixCase> cases{
        {"system and user copy of one version (v-prefixed)",
         issue(IssueKind::installedTwice, {sysEcho, userEcho}),
         OperationKind::moveToTrash,
         {userEcho},
         FixLabel::keepSystemCopyOnly},
        {"user copy first, same version",
         issue(IssueKind::installedTwice, {userEcho, sysEcho}),
         OperationKind::moveToTrash,
         {userEcho},
         FixLabel::keepSystemCopyOnly},
        {"copies of different versions",
         issue(IssueKind::installedTwice, {auEcho, sysEcho}),
         OperationKind::moveToTrash,
         {sysEcho},
         FixLabel::moveOlderCopyToTrash},
        {"one file is no known bundle",
         issue(IssueKind::installedTwice, {sysEcho, "/nowhere/Echo.vst3"}),
         OperationKind::moveToTrash,
         {"/nowhere/Echo.vst3"},
         FixLabel::moveOlderCopyToTrash},
        {"two user copies of one version",
         issue(IssueKind::installedTwice, {userEcho, pad}),
         OperationKind::moveToTrash,
         {pad},
         FixLabel::moveOlderCopyToTrash},
        {"same plug-in ID keeps the first",
         issue(IssueKind::samePluginID, {sysEcho, userEcho, pad}),
         OperationKind::moveToUnused,
         {userEcho, pad},
         FixLabel::moveOlderCopyToUnused},
        {"same plug-in ID with one file",
         issue(IssueKind::samePluginID, {sysEcho}),
         OperationKind::moveToUnused,
         {},
         FixLabel::moveOlderCopyToUnused},
        {"intel only",
         issue(IssueKind::intelOnly, {pad}),
         OperationKind::moveToUnused,
         {pad},
         FixLabel::moveToUnused},
        {"legacy disabled",
         issue(IssueKind::legacyDisabled, {pad}),
         OperationKind::moveToUnused,
         {pad},
         FixLabel::moveToUnused},
        {"not a plug-in",
         issue(IssueKind::notAPlugin, {pad, sysEcho}),
         OperationKind::moveToTrash,
         {pad, sysEcho},
         FixLabel::moveToTrash},
        {"orphan data",
         issue(IssueKind::orphanData, {pad}),
         OperationKind::moveToUnused,
         {pad},
         FixLabel::moveToUnused},
        {"came back",
         issue(IssueKind::cameBack, {pad}),
         OperationKind::moveToUnused,
         {pad},
         FixLabel::moveToUnusedAgain},
    };
    for (const auto& c : cases) {
        const IssueFix fix = IssueFixes::fix(c.issue, inventory());
        EXPECT_EQ(fix.kind, c.kind) << c.name;
        // Compares the order of the files as well as their set.
        EXPECT_EQ(pathsOf(fix.files), c.files) << c.name;
        EXPECT_EQ(fix.label, c.label) << c.name;
    }
}

TEST(IssueFixes, GroupFixJoinsTheFilesAndLabelsInstalledTwiceAsOlderCopies) {
    const std::string sysEcho = systemVST3 + "Echo.vst3";
    const std::string userEcho = userVST3 + "Echo.vst3";
    const std::string pad = userVST3 + "Pad.vst3";

    // The first issue gives up the user's Echo, the second gives up Pad, and the joined list keeps
    // that order. Alone, the first would be labelled keepSystemCopyOnly; the group takes the
    // general label, since its issues need not share one reason.
    const IssueFix twice = IssueFixes::fixAll({issue(IssueKind::installedTwice, {sysEcho, userEcho}),
                                               issue(IssueKind::installedTwice, {userEcho, pad})},
                                              inventory());
    EXPECT_EQ(twice.kind, OperationKind::moveToTrash);
    EXPECT_THAT(pathsOf(twice.files), ElementsAre(userEcho, pad));
    EXPECT_EQ(twice.label, FixLabel::moveOlderCopyToTrash);

    // For other kinds the group keeps the label that a single issue gets, and the files stay in
    // the order of the issues, not sorted.
    const IssueFix cameBack = IssueFixes::fixAll(
        {issue(IssueKind::cameBack, {pad}), issue(IssueKind::cameBack, {sysEcho})}, inventory());
    EXPECT_EQ(cameBack.label, FixLabel::moveToUnusedAgain);
    EXPECT_THAT(pathsOf(cameBack.files), ElementsAre(pad, sysEcho));

    // With no issue there is no kind to go by, so the result is a harmless default with no files.
    EXPECT_EQ(IssueFixes::fixAll({}, inventory()),
              (IssueFix{OperationKind::moveToUnused, {}, FixLabel::moveToUnused}));
}

TEST(IssueFixes, IgnoreLabels) {
    for (const IssueKind kind : allCases<IssueKind>()) {
        // These two kinds are about several copies, so ignoring them means keeping both. The loop
        // runs over all kinds, so a newly added one is expected to have the plain ignore label
        // until it is listed here.
        const bool pair = kind == IssueKind::installedTwice || kind == IssueKind::samePluginID;
        EXPECT_EQ(ignoreLabelOf(kind), pair ? IgnoreLabel::keepBoth : IgnoreLabel::ignore) << rawValue(kind);
    }
}

// A shorthand for one recorded move. at is in seconds; only its order relative to other rows
// matters in these cases.
struct Row {
    std::int64_t id;
    std::string source;
    std::optional<std::string> finalDestination;
    double at;
    bool isData = false;
    std::optional<std::int64_t> revertedBy = std::nullopt;
};

// Each row is written as done, so these cases say nothing about moves in another status. A row
// without a final destination would get the source plus ".moved" as its planned destination and
// keep the final one empty.
std::vector<OperationRow> rows(const std::vector<Row>& moves) {
    std::vector<OperationRow> out;
    for (const auto& move : moves) {
        OperationRow row;
        row.id = move.id;
        row.source = move.source;
        row.destination = move.finalDestination.value_or(move.source + ".moved");
        row.finalDestination = move.finalDestination;
        row.status = OperationStatus::done;
        row.isData = move.isData;
        row.revertedBy = move.revertedBy;
        row.updatedAt = Timestamp(std::chrono::duration<double>(move.at));
        out.push_back(row);
    }
    return out;
}

// A path is reported when an active bundle sits there although the latest move that counts took it
// away. Data moves and undone moves don't count.
TEST(CameBackFinder, FindsActiveBundlesWhoseLastMoveTookThemAway) {
    const std::string pad = userVST3 + "Pad.vst3";
    const std::string echo = userVST3 + "Echo.vst3";
    const std::string grain = userVST3 + "Grain.vst3";
    const std::string unusedGrain = userUnused + "Grain.vst3";
    const std::string sysEcho = systemVST3 + "Echo.vst3";
    const std::string trash = "/Users/ana/.Trash/";
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::string> expected;
    };
    // In the second case the move at 20 brings Echo back after the one at 10, so its presence is
    // expected. With equal times the larger id wins: id 2 is listed first in one case and last in
    // the other, so the position in the list can't be what decides. In the last case /Library
    // sorts before /Users, although Pad was moved earlier.
    const std::vector<Case> cases{
        {"trashed and put back", {{1, pad, trash + "Pad.vst3", 10}}, {pad}},
        {"moved away and turned back on",
         {{1, echo, userUnused + "Echo.vst3", 10}, {2, userUnused + "Echo.vst3", echo, 20}},
         {}},
        {"an undone move",
         {{1, echo, trash + "Echo.vst3", 10, false, 2}, {2, trash + "Echo.vst3", echo, 20}},
         {}},
        {"a data move", {{1, pad, trash + "Pad.vst3", 10, true}}, {}},
        {"the file is in Unused, not active", {{1, grain, unusedGrain, 10}}, {}},
        {"a path the inventory does not know", {{1, "/Users/ana/gone.vst3", trash + "gone.vst3", 10}}, {}},
        {"same time, the larger id decides (taken away)",
         {{2, echo, trash + "Echo.vst3", 10}, {1, trash + "Echo.vst3", echo, 10}},
         {echo}},
        {"same time, the larger id decides (put back)",
         {{1, echo, trash + "Echo.vst3", 10}, {2, trash + "Echo.vst3", echo, 10}},
         {}},
        {"several, in plain text order",
         {{1, pad, trash + "Pad.vst3", 10}, {2, sysEcho, trash + "Echo.vst3", 20}},
         {sysEcho, pad}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const PluginIssue& issue : CameBackFinder::find(rows(c.rows), inventory())) {
            EXPECT_EQ(issue.kind, IssueKind::cameBack) << c.name;
            // Must be an ASSERT, because front() on an empty list is undefined.
            ASSERT_EQ(issue.files.size(), 1U) << c.name;
            found.push_back(issue.files.front().path());
        }
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

} // namespace
} // namespace td
