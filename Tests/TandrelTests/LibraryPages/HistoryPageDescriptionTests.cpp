/*
 * Checks how history entries become the text and controls of the history page, from single times,
 * file names and titles up to the whole page description. The clock, time zone, locale and home
 * folder are fixed constants passed into the functions, so the expected strings do not depend on
 * the machine. Small helpers build the entries, and tables of cases run through one loop per test.
 * No widget or model takes part.
 */
#include "Tandrel/LibraryPages/HistoryPageDescription.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;

// Berlin is one hour ahead of UTC in winter and two in summer, and en_US gives the 12-hour clock
// and the month names expected below.
const Calendar berlin("Europe/Berlin", "en_US");
// Paths below this folder are shown with "~" in its place.
const FileURL home("/Users/ana");
// Ends in a slash because file names are appended to it directly.
const std::string vst3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";

// Goes through a floating-point count of seconds since the epoch, the form timestampFromSeconds
// takes here.
Timestamp stamp(Calendar::Time time) {
    return timestampFromSeconds(duration<double>(time.time_since_epoch()).count());
}

// Tuesday 10 March 2026, 15:05 in Berlin (14:05 UTC).
const Calendar::Time now = sys_days(year(2026) / March / 10) + hours(14) + minutes(5);

// Every entry is dated `now`, which is why the rows below all read "Today, 3:05 PM". One file
// counts as done unless the caller says otherwise; failed, reverted and byte counts keep their
// defaults until a test sets them.
HistoryEntry entry(std::string id, OperationKind kind, BatchOrigin origin, std::vector<std::string> paths,
                   int done = 1) {
    HistoryEntry out;
    out.id = std::move(id);
    out.date = stamp(now);
    out.kind = kind;
    out.origin = std::move(origin);
    out.paths = std::move(paths);
    out.doneCount = done;
    return out;
}

// plugins({"Serum"}) gives the one path "/Users/ana/Library/Audio/Plug-Ins/VST3/Serum.vst3".
std::vector<std::string> plugins(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* name : names) {
        out.push_back(vst3 + name + ".vst3");
    }
    return out;
}

TEST(HistoryPageDescription, TimesSayTodayOrYesterdayElseTheDayWithoutTheYear) {
    // The day changes at midnight in the calendar's zone, not in UTC: 23:10 and 22:50 UTC both
    // fall on 9 March, yet get different words. The July case reads 10:00 for 08:00 UTC where the
    // winter ones read 9:00, because summer time applies on the date shown and not on that of
    // `now`. U+202F is a narrow no-break space, so an ordinary space before AM or PM would not
    // match.
    const struct {
        Calendar::Time date;
        const char* text;
    } cases[] = {
        {now, "Today, 3:05\u202FPM"},
        // 00:10 in Berlin is still today, 23:50 the evening before is yesterday.
        {sys_days(year(2026) / March / 9) + hours(23) + minutes(10), "Today, 12:10\u202FAM"},
        {sys_days(year(2026) / March / 9) + hours(22) + minutes(50), "Yesterday, 11:50\u202FPM"},
        {sys_days(year(2026) / March / 8) + hours(8), "Mar 8, 9:00\u202FAM"},
        {sys_days(year(2026) / January / 2) + hours(8), "Jan 2, 9:00\u202FAM"},
        {sys_days(year(2024) / July / 14) + hours(8), "Jul 14, 10:00\u202FAM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(historyTime(stamp(c.date), now, berlin), c.text);
    }
    // The locale changes the clock and the date format, while the word "Today" stays English.
    EXPECT_EQ(historyTime(stamp(now), now, Calendar("Europe/Berlin", "de_DE")), "Today, 15:05");
    EXPECT_EQ(historyTime(stamp(sys_days(year(2026) / March / 5) + hours(8)), now,
                          Calendar("Europe/Berlin", "de_DE")),
              "5. März, 09:00");
}

TEST(HistoryPageDescription, FileNamesLoseTheDisabledSuffixAndTheExtension) {
    // A trailing ".disabled" goes first, in upper or lower case, and then one extension.
    // "Serum.vst3.disabled" therefore loses both parts, "Archive.tar.gz" loses only ".gz", and
    // "Presets.disabled" has nothing left to lose after the suffix.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/a/Serum.vst3", "Serum"},           {"/a/Serum.vst3.disabled", "Serum"},
        {"/a/Serum.vst3.DISABLED", "Serum"},  {"/a/Serum", "Serum"},
        {"/a/Pro-Q 3.component", "Pro-Q 3"},  {"/a/Presets.disabled", "Presets"},
        {"/a/Archive.tar.gz", "Archive.tar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(historyFileName(c.path), c.name) << c.path;
    }
}

TEST(HistoryPageDescription, TitlesNameWhatWasActedOnAndWhatWasDone) {
    const HistoryEntry trashed =
        entry("t", OperationKind::moveToTrash, BatchOrigin::selection(), plugins({"Serum"}));
    // Undoes the batch "t". The link between the two is the id in the origin, which historyTitle
    // looks up in the history.
    const HistoryEntry undoneUndo = entry(
        "u1", OperationKind::undo, BatchOrigin::undo("t", OperationKind::moveToTrash), plugins({"Serum"}));
    // Names its own id as the batch it undoes, so following the links would never end without a
    // limit.
    const HistoryEntry selfUndo =
        entry("c", OperationKind::undo, BatchOrigin::undo("c", OperationKind::moveToUnused), {});
    // The undo entries "u2" and "u3" in the table are not in this list; only the batches they
    // point to are looked up, and "gone" is found nowhere.
    const std::vector<HistoryEntry> history{trashed, undoneUndo, selfUndo};
    // A selection is titled by its file names: up to three are written out, while from four on the
    // first two are followed by the number left, so four files give "A, B, and 2 more". Origins
    // such as a brand or a storage format are named instead of their files. An undo puts its
    // prefix before the title of the batch it undid: "Put back" when that batch was a move to the
    // Trash, otherwise "Undid".
    const struct {
        const char* name;
        HistoryEntry entry;
        std::string title;
    } cases[] = {
        {"one plug-in", entry("a", OperationKind::moveToUnused, BatchOrigin::selection(), plugins({"Serum"})),
         "Serum moved to Unused"},
        {"three plug-ins",
         entry("a", OperationKind::turnBackOn, BatchOrigin::selection(), plugins({"A", "B", "C"})),
         "A, B, and C turned back on"},
        {"four plug-ins",
         entry("a", OperationKind::moveToUnused, BatchOrigin::selection(), plugins({"A", "B", "C", "D"})),
         "A, B, and 2 more moved to Unused"},
        {"five plug-ins",
         entry("a", OperationKind::moveToUnused, BatchOrigin::selection(),
               plugins({"A", "B", "C", "D", "E"})),
         "A, B, and 3 more moved to Unused"},
        {"files that are no plug-ins",
         entry("a", OperationKind::moveToTrash, BatchOrigin::selection(), {"/x/Notes", "/x/Readme"}),
         "Notes and Readme moved to Trash"},
        {"a brand", entry("a", OperationKind::moveToUnused, BatchOrigin::brand("Acme"), plugins({"A"})),
         "Acme moved to Unused"},
        {"one brand", entry("a", OperationKind::moveToUnused, BatchOrigin::brands(1), plugins({"A"})),
         "1 brand moved to Unused"},
        {"three brands", entry("a", OperationKind::moveToTrash, BatchOrigin::brands(3), plugins({"A"})),
         "3 brands moved to Trash"},
        {"a brand's format",
         entry("a", OperationKind::turnBackOn, BatchOrigin::brandFormat("Acme", PluginFormat::vst3),
               plugins({"A"})),
         "Acme VST3 files turned back on"},
        {"an older copy",
         entry("a", OperationKind::moveToTrash, BatchOrigin::issue(IssueKind::installedTwice),
               plugins({"Echo"})),
         "Older copy of Echo moved to Trash"},
        {"an intel-only file",
         entry("a", OperationKind::moveToUnused, BatchOrigin::issue(IssueKind::intelOnly), plugins({"Echo"})),
         "Echo moved to Unused"},
        {"a file that came back",
         entry("a", OperationKind::moveToUnused, BatchOrigin::issue(IssueKind::cameBack), plugins({"Echo"})),
         "Echo moved to Unused again"},
        {"the came-back group",
         entry("a", OperationKind::moveToUnused, BatchOrigin::issueGroup(IssueKind::cameBack),
               plugins({"A", "B"})),
         "Files that came back after an update moved to Unused again"},
        {"the not-a-plugin group",
         entry("a", OperationKind::moveToTrash, BatchOrigin::issueGroup(IssueKind::notAPlugin),
               plugins({"A"})),
         "Files that aren’t plugins moved to Trash"},
        {"a storage format",
         entry("a", OperationKind::moveToUnused, BatchOrigin::storageFormat(PluginFormat::au),
               plugins({"A"})),
         "All AU files moved to Unused"},
        {"everything unused",
         entry("a", OperationKind::moveToTrash, BatchOrigin::storageUnused(), plugins({"A"})),
         "Everything in Unused moved to Trash"},
        {"putting back from the Trash", undoneUndo, "Put back: Serum moved to Trash"},
        {"undoing an undo",
         entry("u2", OperationKind::undo, BatchOrigin::undo("u1", OperationKind::undo), {}),
         "Undid: Put back: Serum moved to Trash"},
        {"an undo of a batch no longer there",
         entry("u3", OperationKind::undo, BatchOrigin::undo("gone", OperationKind::moveToTrash), {}),
         "Put back: an earlier change"},
        {"a batch that claims to undo itself", selfUndo, "Undid: Undid: Undid: Undid: an earlier change"},
    };
    for (const auto& c : cases) {
        // For "u2" the lookup goes from "u1" to "t": "Serum moved to Trash" gains "Put back: " and
        // then "Undid: ". The self-referring entry stops after four prefixes and ends in the same
        // words as a batch that cannot be found.
        EXPECT_EQ(historyTitle(c.entry, history), c.title) << c.name;
    }
}

TEST(HistoryPageDescription, DetailsAndControlsFollowTheBatchsCounts) {
    // One file shows its path and no size; several show their number, their formats and, unless it
    // is zero, the size in decimal units, so 1,250,000,000 bytes read 1.25 GB. Each format is
    // listed once, and AU comes before VST3 although the paths stand the other way round. The undo
    // button stays while fewer files are reverted than were done: 2 of 3 keeps it, 3 of 3 marks
    // the batch undone. Retrying needs a failure in a batch that is not fully undone.
    const struct {
        const char* name;
        std::vector<std::string> paths;
        int done;
        int failed;
        int reverted;
        std::int64_t bytes;
        OperationKind kind;
        std::string detail;
        std::string failure;
        bool retry;
        std::string undo;
        bool undone;
    } cases[] = {
        {"one file", plugins({"Serum"}), 1, 0, 0, 2'000'000, OperationKind::moveToUnused,
         "~/Library/Audio/Plug-Ins/VST3/Serum.vst3", "", false, "Undo", false},
        {"several files",
         {vst3 + "A.vst3", "/Library/Audio/Plug-Ins/Components/A.component"},
         2,
         0,
         0,
         1'250'000'000,
         OperationKind::moveToTrash,
         "2 files · AU, VST3 · 1.25 GB",
         "",
         false,
         "Put back",
         false},
        {"nothing moved", plugins({"A", "B", "C", "D", "E"}), 0, 5, 0, 0, OperationKind::moveToUnused,
         "5 files · VST3", " · 5 couldn’t be moved", true, "", false},
        {"all undone, one failed", plugins({"A", "B", "C", "D"}), 3, 1, 3, 0, OperationKind::moveToUnused,
         "4 files · VST3", " · 1 couldn’t be moved", false, "", true},
        {"partly undone, one failed", plugins({"A", "B", "C", "D"}), 3, 1, 2, 0, OperationKind::moveToTrash,
         "4 files · VST3", " · 1 couldn’t be moved", true, "Put back", false},
        {"no plug-ins, no bytes",
         {"/x/Notes", "/x/Readme", "/x/Logs"},
         3,
         0,
         0,
         0,
         OperationKind::moveToTrash,
         "3 files",
         "",
         false,
         "Put back",
         false},
    };
    for (const auto& c : cases) {
        HistoryEntry batch = entry("b", c.kind, BatchOrigin::selection(), c.paths, c.done);
        batch.failedCount = c.failed;
        batch.revertedCount = c.reverted;
        batch.bytes = c.bytes;
        // The scan is left out, and an empty query filters nothing.
        const auto page = describeHistoryPage({.history = {batch}, .home = home}, SearchQuery(), now, berlin);
        // Stops the test here, because the next line reads the first row.
        ASSERT_EQ(page.rows.size(), 1U) << c.name;
        const HistoryRow& row = page.rows[0];
        EXPECT_EQ(row.detail, c.detail) << c.name;
        EXPECT_EQ(row.failure, c.failure) << c.name;
        EXPECT_EQ(row.canRetry, c.retry) << c.name;
        EXPECT_EQ(row.undoButton, c.undo) << c.name;
        EXPECT_EQ(row.undone, c.undone) << c.name;
        EXPECT_EQ(row.time, "Today, 3:05\u202FPM") << c.name;
    }
}

TEST(HistoryPageDescription, TheSearchTheFirstScanAndTheEmptyPanel) {
    // The values are the time, the number of files and the number of brands. Forty days before 10
    // March is 29 January, also in winter time, so the clock still shows 3:05.
    const ScanRow scan{stamp(now - days(40)), 214, 1};
    // "Acme" occurs only in the origin of "b" and in no path, so a match on it can come only from
    // the brand.
    const std::vector<HistoryEntry> history{
        entry("b", OperationKind::moveToUnused, BatchOrigin::brand("Acme"), plugins({"Echo"})),
        entry("a", OperationKind::moveToUnused, BatchOrigin::selection(), plugins({"Serum"}))};

    const auto all = describeHistoryPage({history, scan, home}, SearchQuery(), now, berlin);
    EXPECT_FALSE(all.isEmptyPanel);
    EXPECT_EQ(all.rows.size(), 2U);
    ASSERT_TRUE(all.firstScan);
    EXPECT_EQ(all.firstScan->time, "Jan 29, 3:05\u202FPM");
    EXPECT_EQ(all.firstScan->counts, "214 plugin files from 1 brand");

    // The brand of the origin is searched as well as the plug-in names.
    const auto byBrand = describeHistoryPage({history, scan, home}, SearchQuery("acme"), now, berlin);
    ASSERT_EQ(byBrand.rows.size(), 1U);
    EXPECT_EQ(byBrand.rows[0].entry.id, "b");
    // A search hides the first scan even though one exists, and even when rows match.
    EXPECT_FALSE(byBrand.firstScan);
    EXPECT_TRUE(byBrand.noResultsTitle.empty());

    // Here entries exist but none match, so the page reports the query instead of showing the
    // empty panel.
    const auto none = describeHistoryPage({history, scan, home}, SearchQuery("zzz"), now, berlin);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.noResultsTitle, "No changes match “zzz”");
    EXPECT_FALSE(none.firstScan);

    // An empty history shows the panel whatever the search, with the first scan only when one exists.
    const auto empty = describeHistoryPage({{}, scan, home}, SearchQuery("zzz"), now, berlin);
    EXPECT_TRUE(empty.isEmptyPanel);
    EXPECT_EQ(empty.firstScanLine, "First scan: 214 plugin files from 1 brand");
    // The panel takes precedence over the message about a search without matches.
    EXPECT_TRUE(empty.noResultsTitle.empty());
    const auto never = describeHistoryPage({{}, std::nullopt, home}, SearchQuery(), now, berlin);
    EXPECT_TRUE(never.isEmptyPanel);
    EXPECT_TRUE(never.firstScanLine.empty());
}

} // namespace
} // namespace td
