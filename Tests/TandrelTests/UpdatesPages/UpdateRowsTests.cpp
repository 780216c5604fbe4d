/*
 * Checks the plain values behind the rows, groups and buttons of the updates page, with no widget
 * involved. The row and group tests take the fixed report from fixtureFacts, change what a case
 * needs, and wrap it with a search and a source filter in an UpdatesPageState. That state goes to
 * the function under test, and the returned fields are compared with literal texts. Changes to the
 * facts come before the state that has to show them is built. Ages, counts and order in the
 * expected values follow from the fixture, so an edit to its report moves results here.
 */
#include "Tandrel/UpdatesPages/AppUpdateGroups.hpp"
#include "Tandrel/UpdatesPages/PluginUpdateGroups.hpp"
#include "UpdatesFixture.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace testing;

// Returns a reference into the report held by facts, so facts has to outlive the result. An
// unknown ID throws with the ID as its message, which fails the test by name instead of handing
// back some other product.
const ProductUpdate& productOf(const UpdatesFacts& facts, const std::string& id) {
    for (const auto& update : facts.report->products) {
        if (update.productID == id) {
            return update;
        }
    }
    throw std::out_of_range(id);
}

// "yesterday" comes from the fixture's clock: its now is 12:00 on 22 December and releases are
// checked 26 hours earlier, at 10:00 on 21 December.
TEST(PluginUpdateRows, VersionsSourcesAndActions) {
    const struct {
        std::string id;
        // Installed version, arrow, found version. A dash stands in when nothing is installed, as
        // for zeta|verb, and a skipped 4.0 is left out, so acme|old reads just "1.0".
        std::string version;
        // The lines in display order. An AI-found version adds its advice as a second line, and a
        // product without a found version has no lines.
        std::vector<RowLine> source;
        bool notes;
        bool website;
        // True just for acme|comp, the one case here whose release carries no source and so counts
        // as set by hand.
        bool foundVersion;
    } cases[] = {
        {"acme|eq", "1.0 → 2.0", {{"Vendor site · yesterday", ThemeColor::tdMute, false}}, true, true, false},
        {"acme|comp",
         "2.0 → 3.0",
         {{"Set by hand · yesterday", ThemeColor::tdMute, false}},
         false,
         false,
         true},
        {"zeta|verb",
         "— → 1.5",
         {{"Claude search · yesterday", ThemeColor::tdMute, false},
          {"Check the release notes before installing.", ThemeColor::tdInk2, true}},
         false,
         false,
         false},
        // The unreachable vendor: no full stop, then the last known version.
        {"down|delay",
         "1.0 → 1.1",
         {{"Couldn’t reach down.example", ThemeColor::tdWarn, false},
          {"Last known: 1.1, yesterday", ThemeColor::tdInk2, true}},
         false,
         false,
         false},
        // Not an update: the installed version alone.
        {"acme|old", "1.0", {{"Vendor site · yesterday", ThemeColor::tdMute, false}}, false, false, false},
        {"lowco|x", "1.0", {}, false, false, false},
    };
    const UpdatesFacts facts = fixtureFacts();
    const SearchQuery none;
    const UpdatesPageState state(facts, none, SourceFilter::all);
    for (const auto& c : cases) {
        const PluginRowView row = pluginRow(state, productOf(facts, c.id));
        EXPECT_EQ(row.version.plain(), c.version) << c.id;
        EXPECT_EQ(row.source, c.source) << c.id;
        EXPECT_EQ(row.notes.has_value(), c.notes) << c.id;
        EXPECT_EQ(row.website.has_value(), c.website) << c.id;
        EXPECT_EQ(row.offersFoundVersion, c.foundVersion) << c.id;
        // The fixture starts no selection and gives no release an installer, so neither a box nor
        // a download shows, even for acme|eq, which has a download page.
        EXPECT_EQ(row.select.kind, SelectBox::none) << c.id;
        EXPECT_FALSE(row.download) << c.id;
        EXPECT_FALSE(row.installer) << c.id;
    }
    const PluginRowView eq = pluginRow(state, productOf(facts, "acme|eq"));
    // Comparing the optional with a plain NotesLink also requires that it is present.
    EXPECT_EQ(eq.notes, (NotesLink{url("https://acme.example/notes"), "EQ", "2.0"}));
    EXPECT_EQ(eq.formats.size(), 2U);
    EXPECT_EQ(eq.formats.front().label, "AU");
    // The inventory's "Acme" wins over the list's "Acme Audio Ltd" in button texts.
    EXPECT_EQ(eq.showBrandLabel, "Show Acme");
    EXPECT_EQ(eq.trashLabel, "Move EQ to Trash…");

    // A hand-set version hides the vendor's failure.
    UpdatesFacts handSet = fixtureFacts();
    for (auto& update : handSet.report->products) {
        if (update.productID == "down|delay") {
            // An empty source marks a hand-set version. It differs from FeedSource::none, which is
            // a source value of its own. The vendor's failure stays in the report, so the expected
            // single line shows that the row passes over it.
            update.latest->source = std::nullopt;
        }
    }
    const UpdatesPageState handSetState(handSet, none, SourceFilter::all);
    EXPECT_EQ(pluginRow(handSetState, productOf(handSet, "down|delay")).source,
              (std::vector<RowLine>{{"Set by hand · yesterday", ThemeColor::tdMute, false}}));
}

// Folding empties rows but keeps rowIDs, so a folded group still knows which products it covers. A
// search opens the group without touching collapsedBrands.
TEST(PluginUpdateGroups, FoldingOverriddenBySearch) {
    UpdatesFacts facts = fixtureFacts();
    // Holds vendor keys, not the brand names shown on the page.
    facts.collapsedBrands = {"acme"};
    const SearchQuery none;
    const UpdatesPageState state(facts, none, SourceFilter::all);
    const auto groups = state.groups();
    const PluginGroupView acme = pluginGroup(state, groups.front());
    EXPECT_EQ(acme.brandName, "Acme");
    // The separator belongs to the text, which can follow the brand name directly. The skipped Old
    // is not counted, so three Acme products give 2.
    EXPECT_EQ(acme.count, " · 2 updates");
    EXPECT_TRUE(acme.collapsed);
    EXPECT_TRUE(acme.foldable);
    EXPECT_TRUE(acme.rows.empty());
    // The report lists EQ before Comp; the group has its own order.
    EXPECT_EQ(acme.rowIDs, (std::vector<std::string>{"acme|comp", "acme|eq"}));
    EXPECT_EQ(acme.tooltip, "Show updates");
    EXPECT_EQ(acme.accessibleValue, "Collapsed");
    EXPECT_EQ(acme.showLabel, "Show Acme");
    EXPECT_EQ(acme.trashLabel, "Move All Acme Plugins to Trash…");
    const PluginGroupView down = pluginGroup(state, groups[1]);
    EXPECT_EQ(down.count, " · 1 update");
    EXPECT_FALSE(down.collapsed);
    EXPECT_EQ(down.tooltip, "Hide updates");
    EXPECT_EQ(down.accessibleValue, "Expanded");
    EXPECT_EQ(down.rows.size(), 1U);

    // The same facts, with acme still in collapsedBrands, so the search alone opens the group.
    // Comp has no "e" in its name and is kept through its brand.
    const SearchQuery search("e");
    const UpdatesPageState searching(facts, search, SourceFilter::all);
    const PluginGroupView open = pluginGroup(searching, searching.groups().front());
    EXPECT_EQ(open.vendor, "acme");
    EXPECT_FALSE(open.collapsed);
    // With a search running there is nothing to fold by hand, hence the empty tooltip below.
    EXPECT_FALSE(open.foldable);
    EXPECT_EQ(open.tooltip, "");
    EXPECT_EQ(open.rows.size(), 2U);
}

TEST(PluginUpdateGroups, OpenButtonPrefersTheInstalledManager) {
    const struct {
        std::string name;
        std::string vendor;
        std::optional<std::string> website;
        bool managerInstalled;
        std::optional<OpenButton> expected;
    } cases[] = {
        {"manager and website", "acme", "https://www.acme.example/products", true,
         OpenButton{"Open Acme Hub", true, FileURL("/Applications/Acme Hub.app"), std::nullopt}},
        {"website without www or path", "acme", "https://www.acme.example/products", false,
         OpenButton{"Open acme.example", false, std::nullopt, url("https://www.acme.example/products")}},
        {"website without host", "acme", "file:///srv/site", false,
         OpenButton{"Open file:///srv/site", false, std::nullopt, url("file:///srv/site")}},
        {"the built-in directory's website", "airwindows", std::nullopt, false,
         OpenButton{"Open airwindows.com", false, std::nullopt, url("https://www.airwindows.com")}},
        {"neither", "zeta", std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        UpdatesFacts facts = fixtureFacts();
        // Left alone when the case has no website, so the airwindows button cannot come from the
        // report, which has no such vendor.
        if (c.website) {
            facts.report->vendors[c.vendor].website = url(*c.website);
        }
        if (c.managerInstalled) {
            // Keyed by vendor, like the report's vendors, because openButton is asked about a
            // vendor key.
            facts.installedManagers[c.vendor] = {"Acme Hub", FileURL("/Applications/Acme Hub.app")};
        }
        const SearchQuery none;
        EXPECT_EQ(openButton(UpdatesPageState(facts, none, SourceFilter::all), c.vendor), c.expected)
            << c.name;
    }
    // This sentence ends in a full stop, unlike the failure shown in the unreachable vendor's row.
    EXPECT_EQ(failureLine(SourceError::http(503, "acme.example")),
              "acme.example answered with an error (503).");
}

// Flattens a group into strings, one per item, so that one comparison covers content and order. A
// row becomes its path and a folded list becomes "key: label".
std::vector<std::string> itemsOf(const AppGroupView& group) {
    std::vector<std::string> out;
    for (const auto& item : group.items) {
        if (const auto* row = std::get_if<AppRowView>(&item)) {
            // The path and not the key, because the two copies of the first DAW share the key
            // "reaper".
            out.push_back(row->app.path);
        } else {
            // std::get throws if the item is neither a row nor a folded list, so an unexpected
            // kind of item fails the test.
            const auto& folded = std::get<FoldedApps>(item);
            out.push_back(folded.key + ": " + folded.label);
        }
    }
    return out;
}

// Updates come first as rows, then the up-to-date applications, then the rest. The fixture's four
// DAWs split into one update, two up to date and one not in the version list, which gives the
// folded labels "2" and "1". A list that is opened puts its rows where its folded line stood.
TEST(AppUpdateGroups, SplitFoldedAndOpenedByKind) {
    using Items = std::vector<std::string>;
    const struct {
        std::string name;
        AppKind kind;
        SourceFilter filter;
        std::string search;
        // Takes the keys of the folded items, such as "apps-ok-daw", so opening one list leaves
        // the other folded.
        std::set<std::string> expanded;
        // False when appsGroup returns no group at all; note and items are then not compared.
        bool shown;
        // Empty when no update passes the filter, rather than a text counting zero.
        std::optional<std::string> note;
        Items items;
    } cases[] = {
        {"DAWs folded",
         AppKind::daw,
         SourceFilter::all,
         "",
         {},
         true,
         "1 update",
         {"/Applications/Reaper.app", "apps-ok-daw: 2 up to date",
          "apps-other-daw: 1 without a found version or skipped"}},
        {"up to date opened by a click",
         AppKind::daw,
         SourceFilter::all,
         "",
         {"apps-ok-daw"},
         true,
         "1 update",
         {"/Applications/Reaper.app", "/Applications/Live 11.app", "/Applications/Old/Reaper.app",
          "apps-other-daw: 1 without a found version or skipped"}},
        {"a search opens every list",
         AppKind::daw,
         SourceFilter::all,
         "re",
         {},
         true,
         "1 update",
         {"/Applications/Reaper.app", "/Applications/Old/Reaper.app"}},
        {"a group without updates",
         AppKind::manager,
         SourceFilter::all,
         "",
         {},
         true,
         std::nullopt,
         {"apps-ok-manager: 1 up to date"}},
        // The AI-found update is listed nowhere, and the group keeps its title alone.
        {"vendor sites hide the AI-found update",
         AppKind::utility,
         SourceFilter::vendor,
         "",
         {},
         true,
         std::nullopt,
         {}},
        {"no application matches", AppKind::daw, SourceFilter::all, "zzz", {}, false, std::nullopt, {}},
    };
    const UpdatesFacts facts = fixtureFacts();
    for (const auto& c : cases) {
        const SearchQuery query(c.search);
        const auto group = appsGroup(UpdatesPageState(facts, query, c.filter), c.kind, "Title", c.expanded);
        ASSERT_EQ(group.has_value(), c.shown) << c.name;
        if (group) {
            EXPECT_EQ(group->title, "Title") << c.name;
            EXPECT_EQ(group->note, c.note) << c.name;
            EXPECT_EQ(itemsOf(*group), c.items) << c.name;
        }
    }
}

// Rows are picked from the report by index, so these numbers depend on the order of the
// applications in fixtureFacts.
TEST(AppUpdateGroups, RowsByKindAndState) {
    UpdatesFacts facts = fixtureFacts();
    // The fixture builds an application's vendor key as its key plus "-maker", and the manager has
    // to be filed under that key to be found.
    facts.installedManagers["ghost-maker"] = {"Ghost Hub", FileURL("/Applications/Ghost Hub.app")};
    // A copy, so the report keeps its original entry and the row is built from an application the
    // report does not hold.
    AppUpdate skipped = facts.report->apps[1];
    skipped.path = "/Applications/Skipped.app";
    skipped.state = UpdateState::skipped;
    const SearchQuery none;
    const UpdatesPageState state(facts, none, SourceFilter::all);
    const auto& apps = facts.report->apps;

    // The last argument is the number of copies: with 2 the path is shown to tell them apart, and
    // with 1, checked below, it is left out.
    const AppRowView reaper = appRow(state, apps[0], 2);
    EXPECT_EQ(reaper.path, "/Applications/Reaper.app");
    EXPECT_EQ(reaper.version.plain(), "1.0 → 7.1");
    EXPECT_EQ(reaper.state, (std::vector<RowLine>{{"Vendor site · yesterday", ThemeColor::tdMute, false}}));
    EXPECT_TRUE(reaper.offersSkip);
    EXPECT_FALSE(reaper.offersStopSkipping);
    EXPECT_FALSE(reaper.open);
    ASSERT_TRUE(reaper.link);
    // The label comes from the link's host, apps.apple.com; an ordinary site gets "Open Website",
    // as for Tool below.
    EXPECT_EQ(reaper.link->label, "Open App Store");
    EXPECT_FALSE(appRow(state, apps[0], 1).path);

    // Being superseded replaces the usual state line and removes the offers, although the fixture
    // gives this application a found version, 11.3.
    const AppRowView live = appRow(state, apps[2], 1);
    EXPECT_EQ(live.state, (std::vector<RowLine>{{"Superseded by Live 12", ThemeColor::tdMute, false}}));
    EXPECT_EQ(live.version.plain(), "1.0");
    EXPECT_FALSE(live.offersSkip || live.notes || live.link || live.download);

    // Without a found version there is nothing to skip, but the vendor's installed manager can
    // still be opened.
    const AppRowView ghost = appRow(state, apps[3], 1);
    EXPECT_EQ(ghost.state, (std::vector<RowLine>{{"Not in the version list", ThemeColor::tdMute, false}}));
    EXPECT_EQ(ghost.open,
              (OpenButton{"Open Ghost Hub", false, FileURL("/Applications/Ghost Hub.app"), std::nullopt}));
    EXPECT_FALSE(ghost.offersSkip);

    // A manager opens itself, up to date or not.
    const AppRowView hub = appRow(state, apps[4], 1);
    // No manager is filed under "hub-maker", so name and path come from the application's own
    // entry.
    EXPECT_EQ(hub.open, (OpenButton{"Open Hub", false, FileURL("/Applications/Hub.app"), std::nullopt}));
    EXPECT_EQ(hub.state, (std::vector<RowLine>{{"Up to date", ThemeColor::tdMute, false}}));

    const AppRowView tool = appRow(state, apps[5], 1);
    EXPECT_EQ(tool.state.size(), 2U);
    EXPECT_EQ(tool.state[1].text, "Check the release notes before installing.");
    EXPECT_EQ(tool.notes, (NotesLink{url("https://tool.example/notes"), "Tool", "2.0"}));
    EXPECT_EQ(tool.link, (LinkButton{"Open Website", url("https://tool.example/get")}));

    // A skipped application offers the way back instead of a second skip, and no link to the
    // update.
    const AppRowView stopped = appRow(state, skipped, 2);
    EXPECT_EQ(stopped.state, (std::vector<RowLine>{{"Up to date", ThemeColor::tdMute, false}}));
    EXPECT_TRUE(stopped.offersStopSkipping);
    EXPECT_FALSE(stopped.offersSkip || stopped.link);
}

// Either the store's scheme or the exact host decides. The host name is not enough as the start of
// a longer host or as part of a path, which the two rejected look-alikes cover.
TEST(AppUpdateGroups, AppStoreLinks) {
    const struct {
        std::string link;
        bool store;
    } cases[] = {
        {"macappstore://itunes.apple.com/app/id1", true},
        // A parsed address keeps its scheme lower-cased.
        {"MacAppStore://itunes.apple.com/app/id1", true},
        {"https://apps.apple.com/app/reaper/id2", true},
        {"https://apps.apple.com.example/app", false},
        {"https://tool.example/apps.apple.com", false},
        {"https://tool.example/get", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAppStore(url(c.link)), c.store) << c.link;
    }
}

} // namespace
} // namespace td
