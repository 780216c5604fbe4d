/*
 * Checks the summary that is computed from an operation plan and a set of known facts, from counts
 * and sizes to the folder shown for each format and the moves that need the helper. A test builds
 * its plan with planOf() and move(), takes facts() as a base and overrides the facts it is about,
 * so a changed default there reaches tests that never mention it. The paths are plain strings that
 * no test creates on disk; where access rights matter, callbacks answer for the file system.
 */
#include "TDApp/Operations/ConfirmationSummary.hpp"
#include "TDApp/Operations/RunningDAWs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
const std::string userUnused = "/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)/";

// The format defaults to VST3 and the last three constructor arguments are the same for every
// move, so a call shows just what its test depends on.
PlannedMove move(const std::string& source, const std::string& destination, bool isData = false,
                 PluginFormat format = PluginFormat::vst3) {
    return PlannedMove(FileURL(source), FileURL(destination), format, isData, true, std::nullopt,
                       std::nullopt);
}

// The fixed en_US order keeps the expected name order independent of the machine's locale, and the
// home folder is what lets destinations be shortened to "~". With the helper enabled, no move
// counts as needing it, so the helper test has to switch this off.
ConfirmationSummary::Facts facts() {
    ConfirmationSummary::Facts out;
    out.helperEnabled = true;
    out.home = FileURL("/Users/ana");
    out.order = text::LocalizedStandardOrder("en_US");
    return out;
}

// The skipped list starts empty; a test that needs skipped files fills it in on the returned plan.
OperationPlan planOf(std::vector<PlannedMove> moves) {
    return OperationPlan{OperationKind::moveToUnused, BatchOrigin::brands(2), std::move(moves), {}};
}

TEST(ConfirmationSummary, CountsSizesAndNames) {
    OperationPlan plan = planOf({move(userVST3 + "beat 2.vst3", userUnused + "beat 2.vst3"),
                                 move(userVST3 + "Beat 10.vst3", userUnused + "Beat 10.vst3"),
                                 move(userVST3 + "alpha.vst3", userUnused + "alpha.vst3"),
                                 move(userVST3 + "Zed Presets", userUnused + "Zed Presets", true)});
    plan.skipped = {SkippedFile{FileURL("/tmp/x"), SkipReason::notInPluginFolder}};
    ConfirmationSummary::Facts known = facts();
    // Sizes are looked up by source path. Data files count too: 10 + 20 + 30 + 40 = 100.
    known.sizes = {{userVST3 + "beat 2.vst3", 10},
                   {userVST3 + "Beat 10.vst3", 20},
                   {userVST3 + "alpha.vst3", 30},
                   {userVST3 + "Zed Presets", 40}};
    known.filter = PluginFormat::vst3;
    // These two files are not in the plan; they show up in the summary just as a count.
    known.hiddenByFilter = {FileURL("/a.component"), FileURL("/b.component")};

    const ConfirmationSummary summary(plan, known);
    EXPECT_EQ(summary.kind, OperationKind::moveToUnused);
    EXPECT_EQ(summary.origin, BatchOrigin::brands(2));
    EXPECT_EQ(summary.pluginFileCount, 3);
    EXPECT_EQ(summary.dataFileCount, 1);
    EXPECT_EQ(summary.totalBytes, 100);
    // Order ignores case and compares digits as numbers, so 2 comes before 10. Plain byte order
    // would put "Beat 10.vst3" first. "Zed Presets" is missing because data files are counted but
    // not named.
    EXPECT_THAT(summary.fileNames, ElementsAre("alpha.vst3", "beat 2.vst3", "Beat 10.vst3"));
    EXPECT_EQ(summary.skippedCount, 1);
    EXPECT_EQ(summary.filter, PluginFormat::vst3);
    EXPECT_EQ(summary.hiddenByFilterCount, 2);

    // One unknown size makes the whole total unknown, instead of showing the partial sum of 60.
    known.sizes.erase(userVST3 + "Zed Presets");
    EXPECT_EQ(ConfirmationSummary(plan, known).totalBytes, std::nullopt);
}

TEST(ConfirmationSummary, PlansWithoutPlugInMoves) {
    const ConfirmationSummary empty(planOf({}), facts());
    EXPECT_EQ(empty.pluginFileCount + empty.dataFileCount + empty.skippedCount + empty.needsHelperCount, 0);
    EXPECT_THAT(empty.destinations, IsEmpty());
    // A plan without moves has a known total of 0, unlike the data-only plan below, whose two
    // sizes are missing and whose total is therefore unknown.
    EXPECT_EQ(empty.totalBytes, 0);

    const ConfirmationSummary dataOnly(
        planOf({move(userVST3 + "A", userUnused + "A", true), move(userVST3 + "B", userUnused + "B", true)}),
        facts());
    EXPECT_EQ(dataOnly.pluginFileCount, 0);
    EXPECT_EQ(dataOnly.dataFileCount, 2);
    EXPECT_THAT(dataOnly.destinations, IsEmpty());
    EXPECT_THAT(dataOnly.fileNames, IsEmpty());
    EXPECT_EQ(dataOnly.totalBytes, std::nullopt);
}

TEST(ConfirmationSummary, OneDestinationLinePerFormatInFormatOrder) {
    const ConfirmationSummary summary(
        planOf({move(userVST3 + "A.vst3", userUnused + "A.vst3"),
                move(userVST3 + "Acme/B.vst3", userUnused + "Acme/B.vst3"),
                move(userVST3 + "Acme/Deep/C.vst3", userUnused + "Acme/Deep/C.vst3"),
                move("/Library/Audio/Plug-Ins/Components/D.component", "/Users/ana/.Trash/D.component", false,
                     PluginFormat::au),
                move(userVST3 + "Acme Data", userUnused + "Acme Data", true, PluginFormat::clap)}),
        facts());
    // The AU line comes first although the plan lists it after the VST3 moves. The three VST3
    // files lie at different depths and share one line with their common folder, while the CLAP
    // entry is data and gets no line.
    EXPECT_THAT(summary.destinations, ElementsAre(DestinationLine{PluginFormat::au, 1, "~/.Trash"},
                                                  DestinationLine{PluginFormat::vst3, 3,
                                                                  "~/Library/Audio/Plug-Ins/VST3 (Unused)"}));
}

TEST(ConfirmationSummary, FolderOfDestinations) {
    const FileURL home("/Users/ana");
    // The result is the deepest folder shared by all destinations, except that two files in "VST3
    // (Unused)/Acme" still give the Unused folder. Paths are compared by whole components:
    // "/Users/anabel" is not inside "/Users/ana", and "VST3" and "VST" share only "Plug-Ins". Dot
    // segments are resolved first, so "x/../y/." becomes "y".
    const struct {
        std::vector<std::string> destinations;
        std::string folder;
    } cases[] = {
        {{userUnused + "A.vst3"}, "~/Library/Audio/Plug-Ins/VST3 (Unused)"},
        {{userUnused + "Acme/A.vst3", userUnused + "Acme/B.vst3"}, "~/Library/Audio/Plug-Ins/VST3 (Unused)"},
        {{userUnused + "A.vst3", "/Library/Audio/Plug-Ins/VST3 (Unused)/A.vst3"}, "/"},
        {{"/Users/ana/.Trash/A.vst3", "/Users/ana/.Trash/B"}, "~/.Trash"},
        {{"/Users/ana/A.vst3"}, "~"},
        {{"/Users/anabel/x/A.vst3"}, "/Users/anabel/x"},
        {{"/Users/ana/x/../y/./A.vst3"}, "~/y"},
        {{"/Library/Audio/Plug-Ins/VST3/A.vst3", "/Library/Audio/Plug-Ins/VST/B.vst"},
         "/Library/Audio/Plug-Ins"},
    };
    for (const auto& c : cases) {
        std::vector<FileURL> urls;
        for (const auto& path : c.destinations) {
            urls.emplace_back(path);
        }
        EXPECT_EQ(ConfirmationSummary::folder(urls, home), c.folder) << c.destinations.front();
    }
}

TEST(ConfirmationSummary, RunningDAWsInTableOrderOnce) {
    // An identifier matches when it begins with a table entry, whatever its case, so a helper
    // process counts for its program. Two Pro Tools identifiers give one name, and it precedes
    // Logic Pro although the input has them the other way round.
    EXPECT_THAT(RunningDAWs::names({"com.apple.logic10.helper", "COM.AVID.PROTOOLS", "com.avid.ProTools.x",
                                    "com.example.other"}),
                ElementsAre("Pro Tools", "Logic Pro"));
    EXPECT_THAT(RunningDAWs::names({}), IsEmpty());
    // The match is anchored at the start and needs the full entry: a different first component
    // fails, and so does an identifier that is shorter than the entry.
    EXPECT_THAT(RunningDAWs::names({"org.cockos.reaper", "com.bitwig"}), IsEmpty());

    ConfirmationSummary::Facts known = facts();
    known.runningBundleIDs = {"com.bitwig.BitwigStudio", "com.cockos.reaper"};
    EXPECT_THAT(ConfirmationSummary(planOf({}), known).runningDAWs, ElementsAre("REAPER", "Bitwig Studio"));
}

TEST(ConfirmationSummary, MovesThatNeedTheHelper) {
    const OperationPlan plan =
        planOf({move("/ro/A.vst3", "/rw/A.vst3"), move("/rw/B.vst3", "/ro/B.vst3"),
                move("/rw/Locked.vst3", "/rw/Locked.vst3"), move("/rw/D", "/rw/E", true)});
    // Both callbacks append to this one list, so it shows the order of questions across the two
    // kinds.
    std::vector<std::string> asked;
    ConfirmationSummary::Facts known = facts();
    known.isWritable = [&](const FileURL& folder) {
        asked.push_back("writable " + folder.path());
        return folder.path() != "/ro";
    };
    known.isMovableLocally = [&](const FileURL& file) {
        asked.push_back("movable " + file.path());
        return file.lastPathComponent() != "Locked.vst3";
    };

    // With the helper enabled the count is 0 and neither callback is asked.
    EXPECT_EQ(ConfirmationSummary(plan, known).needsHelperCount, 0);
    EXPECT_THAT(asked, IsEmpty());

    known.helperEnabled = false;
    EXPECT_EQ(ConfirmationSummary(plan, known).needsHelperCount, 3);
    // Each move asks about the source's folder, then the destination's folder, then the file
    // itself, and stops at the first no. A fails on the first question, B on the second and Locked
    // on the third, which makes 3; D passes them all.
    EXPECT_THAT(asked, ElementsAre("writable /ro",                                            // A
                                   "writable /rw", "writable /ro",                            // B
                                   "writable /rw", "writable /rw", "movable /rw/Locked.vst3", // Locked
                                   "writable /rw", "writable /rw", "movable /rw/D"));         // D
}

} // namespace
} // namespace td
