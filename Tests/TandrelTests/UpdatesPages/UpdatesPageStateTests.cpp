/*
 * Checks how UpdatesPageState narrows one report to what the page shows, from three inputs: the
 * facts, a search and a source filter. The table test runs the fixed report through pairs of
 * search and filter and compares products, brand groups, skipped matches and the empty result
 * together. The others cover brand names, the notice about an old version list, facts without a
 * report, and which release notes open in the sheet. Where the facts change midway, a new state is
 * built to read the change.
 */
#include "Tandrel/UpdatesPages/UpdatesPageState.hpp"
#include "UpdatesFixture.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace testing;

// Keeps the order of the rows, so comparisons also check sorting.
std::vector<std::string> ids(const std::vector<ProductUpdate>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(row.productID);
    }
    return out;
}

// Writes a group as vendor key and row count, so "acme:2" is Acme with two rows.
std::vector<std::string> groupIDs(const std::vector<BrandGroups::Group>& groups) {
    std::vector<std::string> out;
    for (const auto& group : groups) {
        out.push_back(group.vendor + ":" + std::to_string(group.rows.size()));
    }
    return out;
}

using IDs = std::vector<std::string>;

// The five available updates keep the report's order in shown, while groups are sorted by brand:
// Down is last in the report but second among the groups. The words of a search may match in
// different places, as in "acme eq", where one is the brand and the other the product.
TEST(UpdatesPageState, ShownGroupsAndSkippedBySearchAndFilter) {
    const struct {
        SourceFilter filter;
        std::string search;
        IDs shown;
        IDs groups;
        // Filled by a search alone; without one, Old stays out although it is skipped.
        IDs foundSkipped;
        // Stays false when just a skipped product or an application matches. Applications count
        // whatever the filter: "Ghost" has no found version, yet it counts under vendor sites.
        bool nothingFound;
    } cases[] = {
        // Groups by brand name: Acme, Down, Zeta.
        {SourceFilter::all,
         "",
         {"acme|eq", "acme|comp", "zeta|verb", "zeta|nil", "down|delay"},
         {"acme:2", "down:1", "zeta:2"},
         {},
         false},
        // Neither the hand-set, nor the AI-found, nor the sourceless version passes.
        {SourceFilter::vendor, "", {"acme|eq", "down|delay"}, {"acme:1", "down:1"}, {}, false},
        {SourceFilter::claude, "", {"zeta|verb"}, {"zeta:1"}, {}, false},
        // The brand's name as the list gives it, since the inventory has none.
        {SourceFilter::all, "zeta", {"zeta|verb", "zeta|nil"}, {"zeta:2"}, {}, false},
        {SourceFilter::all, "acme eq", {"acme|eq"}, {"acme:1"}, {}, false},
        // The skipped product is found whatever the filter.
        {SourceFilter::all, "old", {}, {}, {"acme|old"}, false},
        {SourceFilter::claude, "old", {}, {}, {"acme|old"}, false},
        // Only the applications match: something was found.
        {SourceFilter::all, "reaper", {}, {}, {}, false},
        {SourceFilter::vendor, "Ghost", {}, {}, {}, false},
        {SourceFilter::all, "zzz", {}, {}, {}, true},
        // A search whose matches the filter hides finds nothing.
        {SourceFilter::claude, "delay", {}, {}, {}, true},
    };
    const UpdatesFacts facts = fixtureFacts();
    for (const auto& c : cases) {
        const SearchQuery query(c.search);
        const UpdatesPageState state(facts, query, c.filter);
        const auto label = sourceFilterLabel(c.filter) + " / \"" + c.search + "\"";
        EXPECT_EQ(ids(state.shown()), c.shown) << label;
        EXPECT_EQ(groupIDs(state.groups()), c.groups) << label;
        EXPECT_EQ(ids(state.foundSkipped()), c.foundSkipped) << label;
        EXPECT_EQ(state.nothingFound(), c.nothingFound) << label;
    }
}

// A brand's name comes from the inventory, then from the version list, then falls back to the key
// itself, as for "nobody".
TEST(UpdatesPageState, BrandNamesApplicationsAndNotice) {
    UpdatesFacts facts = fixtureFacts();
    const SearchQuery none;
    const UpdatesPageState state(facts, none, SourceFilter::vendor);
    EXPECT_EQ(state.brandName("acme"), "Acme");
    EXPECT_EQ(state.brandName("zeta"), "Zeta");
    EXPECT_EQ(state.brandName("nobody"), "nobody");
    // Every state; the filter applies later.
    EXPECT_EQ(state.apps(AppKind::daw).size(), 4U);
    EXPECT_EQ(state.apps(AppKind::utility).size(), 1U);
    EXPECT_FALSE(state.notice());

    // 72 hours gives the "3 days" in both sentences. The fixture's own list is one hour old, which
    // raises no notice.
    facts.report->feedGeneratedAt = fixtureNow - hours(72);
    EXPECT_EQ(UpdatesPageState(facts, none, SourceFilter::all).notice(),
              "The version list was last updated 3 days ago. Versions may be out of date.");
    // A failed update of the list changes the sentence but keeps the age.
    facts.hasProblem = true;
    EXPECT_EQ(UpdatesPageState(facts, none, SourceFilter::all).notice(),
              "Couldn’t update the version list. Versions are from 3 days ago.");

    // No report at all, the state before any list has arrived: the lists are empty and the brand
    // name falls back to the key.
    const UpdatesFacts empty;
    const UpdatesPageState before(empty, none, SourceFilter::all);
    EXPECT_TRUE(before.shown().empty());
    EXPECT_TRUE(before.apps(AppKind::daw).empty());
    EXPECT_EQ(before.brandName("acme"), "acme");
}

// An empty sheet means the address has to open some other way. The title joins name and version,
// and without a version it is the name alone, with no trailing space.
TEST(UpdatesPageState, NotesOpenInTheSheetOnlyForHTTPS) {
    EXPECT_FALSE(notesOpening(url("http://acme.example/notes"), "EQ", "2.0").sheet);
    EXPECT_FALSE(notesOpening(url("ftp://acme.example/notes"), "EQ", "2.0").sheet);
    const auto versioned = notesOpening(url("https://acme.example/notes"), "EQ", "2.0").sheet;
    ASSERT_TRUE(versioned);
    EXPECT_EQ(versioned->title(), "EQ 2.0");
    EXPECT_EQ(versioned->url, url("https://acme.example/notes"));
    const auto plain = notesOpening(url("https://acme.example/notes"), "EQ", std::nullopt).sheet;
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title(), "EQ");
    EXPECT_FALSE(plain->version);
}

} // namespace
} // namespace td
