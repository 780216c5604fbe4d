/*
 * Checks how plug-in issues become the groups, rows and texts of the issues page. Each test builds
 * the inputs by hand, passes them with a search query and a view state to describeIssuesPage, and
 * compares the returned description; no widgets or files are involved. The inventory supplies
 * product names, formats and versions for the paths, and inputs without it show what remains
 * before a scan. Which groups are open and which list everything is held in the view state, not in
 * the inputs.
 */
#include "Support/RecordFixtures.hpp"
#include "Tandrel/LibraryPages/IssuesPageDescription.hpp"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace td {
namespace {

using testing::Bundle;

const Calendar berlin("Europe/Berlin", "en_US");
const FileURL home("/Users/ana");
// System-wide folder outside the home, so its paths are shown in full, while those below the next
// one are shortened with "~".
const std::string components = "/Library/Audio/Plug-Ins/Components/";
const std::string userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";

// Keeps the order of the paths, which matters: the first file is the one that later files are
// compared with.
PluginIssue issueOf(IssueKind kind, const std::vector<std::string>& paths) {
    PluginIssue issue{kind, {}};
    for (const auto& path : paths) {
        issue.files.emplace_back(path);
    }
    return issue;
}

/// `count` one-file issues of `kind`, named "<stem> 1.vst3", "<stem> 2.vst3", ...
std::vector<PluginIssue> issuesOf(IssueKind kind, int count, const std::string& stem) {
    std::vector<PluginIssue> out;
    for (int number = 1; number <= count; ++number) {
        out.push_back(issueOf(kind, {fmt::format("{}{} {}.vst3", userVST3, stem, number)}));
    }
    return out;
}

// Flattens the lists in the order given, without sorting, so a test decides the order the page
// receives.
std::vector<PluginIssue> joined(std::vector<std::vector<PluginIssue>> lists) {
    std::vector<PluginIssue> out;
    for (auto& list : lists) {
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

/// An Acme "Echo" in the system Components and the user's VST3 folder, a "Drift" plug-in whose maker
/// cannot be told, and VST3 files of one product in several versions.
Inventory sampleInventory() {
    // The inventory is built from records alone, with no roots, so none of these paths needs to
    // exist.
    ScanResult scan;
    scan.plugins.push_back(
        Bundle(components + "Echo.component").id("com.acme.echo").names({"Acme: Echo"}).version("2.0"));
    // The decorated version is deliberate: the page is expected to show "1.5" and to rank it below
    // 2.0.
    scan.plugins.push_back(Bundle(userVST3 + "Echo.vst3").id("com.acme.echo").version("v1.5 (build 9)"));
    scan.plugins.push_back(Bundle(userVST3 + "Drift.vst3").version("3.1"));
    // The versions cover the outcomes of a comparison with 2.0: equal, lower, equal though written
    // "2", higher, and not a number. ToneNone, added after the loop, has no version at all.
    for (const auto& [stem, version] : std::vector<std::pair<std::string, std::string>>{
             {"Tone20", "2.0"}, {"Tone15", "1.5"}, {"Tone2", "2"}, {"Tone21", "2.1"}, {"ToneBeta", "beta"}}) {
        scan.plugins.push_back(Bundle(userVST3 + stem + ".vst3").id("com.acme.tone").version(version));
    }
    scan.plugins.push_back(Bundle(userVST3 + "ToneNone.vst3").id("com.acme.tone"));
    return Inventory::build({}, std::move(scan));
}

// Opens every kind in issueGroupOrder, for tests that need the rows of groups that start
// collapsed.
IssuesViewState everythingOpen() {
    IssuesViewState state;
    state.open = {issueGroupOrder.begin(), issueGroupOrder.end()};
    return state;
}

TEST(IssuesPageDescription, GroupsStandInTheirOrderAndListFiveUntilAskedForAll) {
    // The issues are passed in a different order from the one expected, so the order of the groups
    // has to come from describeIssuesPage.
    const Inventory inventory = sampleInventory();
    IssuesInputs inputs{.issues = joined({issuesOf(IssueKind::notAPlugin, 5, "Odd"),
                                          issuesOf(IssueKind::intelOnly, 6, "Old"),
                                          {issueOf(IssueKind::installedTwice,
                                                   {components + "Echo.component", userVST3 + "Echo.vst3"})},
                                          issuesOf(IssueKind::samePluginID, 1, "Twin")}),
                        .inventory = &inventory,
                        .home = home};
    IssuesViewState state;
    const auto page = describeIssuesPage(inputs, SearchQuery(), state, berlin);
    ASSERT_FALSE(page.isEmptyPanel);
    ASSERT_EQ(page.groups.size(), 4U);
    EXPECT_EQ(page.groups[0].kind, IssueKind::installedTwice);
    EXPECT_EQ(page.groups[1].kind, IssueKind::samePluginID);
    EXPECT_EQ(page.groups[2].kind, IssueKind::intelOnly);
    EXPECT_EQ(page.groups[3].kind, IssueKind::notAPlugin);
    // The summary counts files, not issues: 5 + 6 + 2 + 1 = 14, where the pair of Echo files is
    // one issue.
    EXPECT_EQ(page.summary, "14 files in 4 groups. Nothing changes until you choose a fix.");

    // Counts: plugins for the two kinds about one plugin, files for the others.
    EXPECT_EQ(page.groups[0].count, "1 plugin");
    EXPECT_EQ(page.groups[2].count, "6 files");
    EXPECT_EQ(page.groups[0].title, "Installed twice");

    // Same plugin ID and Not a plugin start collapsed; the others open.
    const IssuesPageGroup& collapsed = page.groups[1];
    // A collapsed group keeps its title and count but lists no rows and offers no fix for all.
    EXPECT_FALSE(collapsed.expanded);
    EXPECT_EQ(collapsed.sign, "+");
    EXPECT_TRUE(collapsed.rows.empty());
    EXPECT_TRUE(collapsed.fixAllLabel.empty());
    const IssuesPageGroup& intel = page.groups[2];
    EXPECT_TRUE(intel.expanded);
    // U+2212 is the minus sign; the hyphen on the keyboard would not match.
    EXPECT_EQ(intel.sign, "\u2212");
    EXPECT_EQ(intel.explanation, "These files don’t load in a DAW running natively on Apple silicon.");
    // Six issues exceed the limit of five by one, hence five rows and "1 more".
    EXPECT_EQ(intel.rows.size(), 5U);
    EXPECT_EQ(intel.hiddenText, "1 more");
    // Counts the whole group, including the row that is not listed.
    EXPECT_EQ(intel.fixAllLabel, "Fix all 6");
    EXPECT_EQ(intel.fixAllToolTip, "Move to Unused");
    // What a fix does depends on the kind of issue, and the button for the whole group names the
    // same action as the one in its row.
    EXPECT_EQ(page.groups[0].fixAllToolTip, "Move older copy to Trash");
    EXPECT_EQ(page.groups[0].rows[0].fixLabel, "Move older copy to Trash");
    EXPECT_EQ(page.groups[0].rows[0].ignoreLabel, "Keep both");
    EXPECT_EQ(intel.rows[0].ignoreLabel, "Ignore");

    // A group of exactly five lists all of them; asking for all lists the sixth.
    state.open.insert(IssueKind::notAPlugin);
    // Only the view state changes between the two calls; the inputs are the same.
    state.showAll.insert(IssueKind::intelOnly);
    const auto all = describeIssuesPage(inputs, SearchQuery(), state, berlin);
    EXPECT_EQ(all.groups[3].rows.size(), 5U);
    EXPECT_TRUE(all.groups[3].hiddenText.empty());
    EXPECT_EQ(all.groups[2].rows.size(), 6U);
    EXPECT_TRUE(all.groups[2].hiddenText.empty());
}

TEST(IssuesPageDescription, ASearchOpensEveryGroupAndHidesItsControls) {
    const Inventory inventory = sampleInventory();
    // "old" matches the seven open issues and two of the ignored ones. "New" and "Other" do not
    // contain it, so the Intel group disappears altogether.
    const IssuesInputs inputs{
        .issues =
            joined({issuesOf(IssueKind::samePluginID, 7, "Old"), issuesOf(IssueKind::intelOnly, 3, "New")}),
        .ignored =
            joined({issuesOf(IssueKind::notAPlugin, 2, "Old"), issuesOf(IssueKind::notAPlugin, 1, "Other")}),
        .inventory = &inventory,
        .home = home};
    // The state is a fresh one, in which this kind starts collapsed, so it is the search that
    // opens the group.
    const auto page = describeIssuesPage(inputs, SearchQuery("old"), IssuesViewState(), berlin);
    ASSERT_EQ(page.groups.size(), 1U);
    const IssuesPageGroup& group = page.groups[0];
    EXPECT_EQ(group.kind, IssueKind::samePluginID);
    EXPECT_TRUE(group.expanded);
    // The header cannot be toggled during a search, as the group is open whatever the state says.
    EXPECT_FALSE(group.headerActive);
    // The limit of five does not apply to matches: all seven are listed and nothing is left to
    // show.
    EXPECT_EQ(group.rows.size(), 7U);
    EXPECT_TRUE(group.hiddenText.empty());
    EXPECT_TRUE(group.fixAllLabel.empty());
    EXPECT_EQ(page.summary, "7 files in 1 group. Nothing changes until you choose a fix.");
    // The ignored section opens and counts only the matches.
    EXPECT_TRUE(page.ignoredExpanded);
    EXPECT_EQ(page.ignoredLabel, "Show ignored (2)");
    ASSERT_EQ(page.ignoredRows.size(), 2U);
    // Ignored issues are not listed under group headers, so each row carries the title of its
    // group.
    EXPECT_EQ(page.ignoredRows[0].groupTitle, "Not a plugin");
    EXPECT_EQ(page.ignoredRows[0].name, "Old 1.vst3");
}

TEST(IssuesPageDescription, TheEmptyPanelAndTheFormsWithoutGroups) {
    const auto ignored = issuesOf(IssueKind::orphanData, 2, "Left");
    // The panel appears when there are no open issues and the ignored section is not opened,
    // whatever the query. Its button counts all ignored issues, so "zzz" still gives 2. Opening
    // the section replaces the panel with a short notice above the rows. The message about no
    // matches needs both lists to come up empty: "left" finds two ignored files, so it stays away.
    const struct {
        const char* name;
        std::vector<PluginIssue> issues;
        std::vector<PluginIssue> ignored;
        const char* query;
        bool showIgnored;
        bool panel;
        std::string showIgnoredButton;
        bool emptyNotice;
        std::string noResults;
        std::size_t ignoredRows;
    } cases[] = {
        {"nothing at all", {}, {}, "", false, true, "", false, "", 0},
        {"only ignored", {}, ignored, "", false, true, "Show ignored (2)", false, "", 0},
        {"only ignored, searching: the button counts them all",
         {},
         ignored,
         "zzz",
         false,
         true,
         "Show ignored (2)",
         false,
         "",
         0},
        {"ignored section opened", {}, ignored, "", true, false, "", true, "", 2},
        {"a search that matches nothing", issuesOf(IssueKind::intelOnly, 2, "Old"), ignored, "zzz", false,
         false, "", false, "No issues match “zzz”", 0},
        {"a search that matches only ignored issues", issuesOf(IssueKind::intelOnly, 2, "Old"), ignored,
         "left", false, false, "", false, "", 2},
    };
    for (const auto& c : cases) {
        const IssuesInputs inputs{.issues = c.issues, .ignored = c.ignored, .home = home};
        IssuesViewState state;
        state.showIgnored = c.showIgnored;
        const auto page = describeIssuesPage(inputs, SearchQuery(c.query), state, berlin);
        EXPECT_EQ(page.isEmptyPanel, c.panel) << c.name;
        EXPECT_EQ(page.showIgnoredButton, c.showIgnoredButton) << c.name;
        EXPECT_EQ(page.showsEmptyNotice, c.emptyNotice) << c.name;
        EXPECT_EQ(page.noResultsTitle, c.noResults) << c.name;
        EXPECT_EQ(page.ignoredRows.size(), c.ignoredRows) << c.name;
        EXPECT_TRUE(page.groups.empty()) << c.name;
        // In these cases the section is expanded exactly when it has rows, whether the state or a
        // search opened it.
        EXPECT_EQ(page.ignoredExpanded, c.ignoredRows > 0) << c.name;
    }
}

TEST(IssuesPageDescription, EachLaterFileIsMarkedOnlyWithWhatIsTrueOfItsVersion) {
    const Inventory inventory = sampleInventory();
    // Each stem is paired with Tone20, version 2.0. 1.5 is older, "2" counts as the same version,
    // and 2.1 gets no marker although it is newer. Without a comparable version, as with "beta", a
    // missing one or a file outside the inventory, nothing is claimed. Only " older" has the
    // warning color; an empty marker still carries the muted one.
    const struct {
        const char* stem;
        const char* marker;
        ThemeColor color;
    } cases[] = {
        {"Tone15", " older", ThemeColor::tdWarn},       {"Tone20", " same version", ThemeColor::tdMute},
        {"Tone2", " same version", ThemeColor::tdMute}, {"Tone21", "", ThemeColor::tdMute},
        {"ToneBeta", "", ThemeColor::tdMute},           {"ToneNone", "", ThemeColor::tdMute},
        {"NotInTheInventory", "", ThemeColor::tdMute},
    };
    for (const auto& c : cases) {
        const IssuesInputs inputs{
            .issues = {issueOf(IssueKind::installedTwice,
                               {userVST3 + "Tone20.vst3", userVST3 + std::string(c.stem) + ".vst3"})},
            .inventory = &inventory,
            .home = home};
        const auto page = describeIssuesPage(inputs, SearchQuery(), IssuesViewState(), berlin);
        // at() throws when the group or row is missing, so the test fails instead of reading past
        // the end.
        const auto& files = page.groups.at(0).rows.at(0).files;
        ASSERT_EQ(files.size(), 2U) << c.stem;
        // The first file is the reference and is never marked here.
        EXPECT_EQ(files[0].marker, "") << c.stem;
        EXPECT_EQ(files[1].marker, c.marker) << c.stem;
        EXPECT_EQ(files[1].markerColor, c.color) << c.stem;
    }
}

TEST(IssuesPageDescription, RowsNameTheirProductAndPlaceTheirFiles) {
    const Inventory inventory = sampleInventory();
    // One issue of each of four kinds: files in different folders, files in one folder, a single
    // plug-in, and a path that is not in the inventory.
    const IssuesInputs inputs{
        .issues = {issueOf(IssueKind::installedTwice,
                           {components + "Echo.component", userVST3 + "Echo.vst3"}),
                   issueOf(IssueKind::samePluginID, {userVST3 + "Tone20.vst3", userVST3 + "Tone15.vst3"}),
                   issueOf(IssueKind::intelOnly, {userVST3 + "Drift.vst3"}),
                   issueOf(IssueKind::orphanData, {"/Users/ana/Library/Application Support/Lost/Presets"})},
        .inventory = &inventory,
        .home = home};
    // Plug-ins with the same ID start collapsed, so all groups are opened to reach their rows.
    const auto page = describeIssuesPage(inputs, SearchQuery(), everythingOpen(), berlin);
    ASSERT_EQ(page.groups.size(), 4U);

    // Files in different folders show their folders, the home written "~".
    const IssuesPageRow& twice = page.groups[0].rows.at(0);
    EXPECT_EQ(twice.name, "Acme Echo");
    // The row takes the format of its first file, the component, although the second is a VST3.
    EXPECT_EQ(twice.format, PluginFormat::au);
    ASSERT_EQ(twice.files.size(), 2U);
    EXPECT_EQ(twice.files[0].text, "/Library/Audio/Plug-Ins/Components · 2.0");
    // "v1.5 (build 9)" is reduced to its number for display.
    EXPECT_EQ(twice.files[1].text, "~/Library/Audio/Plug-Ins/VST3 · 1.5");
    // The tooltip keeps the full path, with the home not shortened.
    EXPECT_EQ(twice.files[1].toolTip, userVST3 + "Echo.vst3");
    EXPECT_EQ(twice.files[1].marker, " older");

    // Files in one folder show their names.
    const IssuesPageRow& sameID = page.groups[1].rows.at(0);
    EXPECT_EQ(sameID.files[0].text, "Tone20.vst3 · 2.0");
    EXPECT_EQ(sameID.files[1].text, "Tone15.vst3 · 1.5");
    // The older copy goes to Unused here, whereas for a plug-in installed twice it goes to the
    // Trash.
    EXPECT_EQ(sameID.fixLabel, "Move older copy to Unused");

    // A plug-in of no known maker goes by its product name alone.
    const IssuesPageRow& drift = page.groups[2].rows.at(0);
    EXPECT_EQ(drift.name, "Drift");
    EXPECT_EQ(drift.files[0].text, "Drift.vst3 · 3.1");

    // A data file has its file name, no format and no version.
    const IssuesPageRow& data = page.groups[3].rows.at(0);
    EXPECT_EQ(data.name, "Presets");
    EXPECT_FALSE(data.format);
    EXPECT_EQ(data.files[0].text, "Presets");
    EXPECT_EQ(data.fixLabel, "Move to Unused");

    // The search looks at product names as well as file names.
    const auto byBrand = describeIssuesPage(inputs, SearchQuery("acme echo"), IssuesViewState(), berlin);
    // No file name contains "acme echo", so the match can only come from the product name.
    ASSERT_EQ(byBrand.groups.size(), 1U);
    EXPECT_EQ(byBrand.groups[0].kind, IssueKind::installedTwice);

    // Before the first scan: file names, no format, no fixes.
    const IssuesInputs bare{.issues = inputs.issues, .home = home};
    // The same issues without an inventory: nothing ties a path to a product, so the folder stands
    // without a version too.
    const auto unscanned = describeIssuesPage(bare, SearchQuery(), everythingOpen(), berlin);
    EXPECT_EQ(unscanned.groups[0].rows.at(0).name, "Echo.component");
    EXPECT_FALSE(unscanned.groups[0].rows.at(0).format);
    // The label is optional, and no value means that the row offers no fix.
    EXPECT_FALSE(unscanned.groups[0].rows.at(0).fixLabel);
    EXPECT_TRUE(unscanned.groups[0].fixAllLabel.empty());
    EXPECT_EQ(unscanned.groups[0].rows.at(0).files[0].text, "/Library/Audio/Plug-Ins/Components");
}

TEST(IssuesPageDescription, TheEmptyTextNamesTheLastScanAndScanningWaitsForWorkInProgress) {
    using namespace std::chrono;
    // 14:05 UTC is 15:05 in Berlin.
    const Timestamp at = timestampFromSeconds(static_cast<double>(
        duration_cast<seconds>(
            (sys_days(year(2026) / March / 10) + hours(14) + minutes(5)).time_since_epoch())
            .count()));
    // A scan adds the number of files and the time to the text, with the singular for one file.
    // The number of brands, last in the ScanRow, is not mentioned. The flag for scanning affects
    // only whether the button is enabled, so the text appears even when it is false.
    const struct {
        std::optional<ScanRow> scan;
        bool canScan;
        std::string text;
    } cases[] = {
        {std::nullopt, true, "Nothing needs attention."},
        {ScanRow{at, 12, 3}, true, "Nothing needs attention. 12 files checked today at 3:05\u202FPM."},
        {ScanRow{at, 1, 1}, false, "Nothing needs attention. 1 file checked today at 3:05\u202FPM."},
    };
    for (const auto& c : cases) {
        // Without open or ignored issues the page falls to its empty panel, the only form this
        // test looks at.
        const IssuesInputs inputs{.lastScan = c.scan, .canScan = c.canScan, .home = home};
        const auto page = describeIssuesPage(inputs, SearchQuery(), IssuesViewState(), berlin);
        EXPECT_TRUE(page.isEmptyPanel) << c.text;
        EXPECT_EQ(page.emptyText, c.text);
        EXPECT_EQ(page.scanEnabled, c.canScan) << c.text;
    }
}

} // namespace
} // namespace td
