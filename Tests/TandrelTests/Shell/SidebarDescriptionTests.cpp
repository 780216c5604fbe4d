/*
 * Builds small inventories and compares what describeSidebar makes of them, row by row, with no
 * widget involved. The inventory, the number of updates, the issues, the brand order and the view
 * state go in; page rows with badges, brand rows and the title of the expand row come out. The
 * helpers produce the expected "Maker" names in either direction, so each case of the table only
 * states a range. A null inventory stands for the time before the first scan.
 */
#include "BrandInventory.hpp"
#include "Tandrel/Shell/SidebarDescription.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using testing::BrandSpec;
using testing::inventoryOf;
using testing::numberedBrands;

// Keeps the order of the rows, so comparing the result checks the sorting as well as the filter.
std::vector<std::string> namesOf(const SidebarDescription& description) {
    std::vector<std::string> names;
    for (const auto& row : description.brands) {
        names.push_back(row.name);
    }
    return names;
}

/// "Maker <from>" down to "Maker <to>".
std::vector<std::string> makersDown(int from, int to) {
    // Numbers are padded to two digits, so sorting by name agrees with sorting by number: (11, 2)
    // gives the ten names from "Maker 11" to "Maker 02". If from is below to, the list is empty.
    std::vector<std::string> names;
    for (int number = from; number >= to; --number) {
        names.push_back(fmt::format("Maker {:02}", number));
    }
    return names;
}

// Takes its bounds in rising order and swaps them for makersDown, then reverses: (1, 30) gives
// "Maker 01" up to "Maker 30".
std::vector<std::string> makersUp(int from, int to) {
    auto names = makersDown(to, from);
    std::reverse(names.begin(), names.end());
    return names;
}

TEST(SidebarDescription, BrandRowsAndTheExpandRow) {
    // Brand n gets n plug-ins, so the order by count is the numbers going down, the opposite of
    // the order by name. A mix-up of the two orders cannot pass.
    const auto byNumber = [](int number) { return number; };
    const struct {
        const char* name;
        std::vector<BrandSpec> brands;
        BrandOrder order;
        // The search text, then whether the list is expanded. The text is trimmed and matched
        // without regard to case: " \tmaker 1\t " finds "Maker 10" and "Maker 11" but not "Maker
        // 01", where a zero follows the space.
        SidebarViewState view;
        // The cap of ten rows applies only to the count order without a real search. With 11
        // brands, "Maker 01" has the fewest plug-ins and is the one cut off; with exactly 10
        // nothing is cut.
        std::vector<std::string> shown;
        // No value means there is no expand row. The title gives the total, 11, not the number of
        // rows cut. A search of spaces still caps the list but hides this row.
        std::optional<std::string> expandTitle;
    } cases[] = {
        {"name order, 30 brands",
         numberedBrands(30, byNumber),
         BrandOrder::name,
         {},
         makersUp(1, 30),
         std::nullopt},
        {"count order, 11 brands",
         numberedBrands(11, byNumber),
         BrandOrder::pluginCount,
         {},
         makersDown(11, 2),
         "Show all 11 brands"},
        {"count order, 11 brands, expanded",
         numberedBrands(11, byNumber),
         BrandOrder::pluginCount,
         {"", true},
         makersDown(11, 1),
         "Show fewer brands"},
        {"count order, exactly 10 brands",
         numberedBrands(10, byNumber),
         BrandOrder::pluginCount,
         {},
         makersDown(10, 1),
         std::nullopt},
        {"name order, 11 brands, never capped",
         numberedBrands(11, byNumber),
         BrandOrder::name,
         {},
         makersUp(1, 11),
         std::nullopt},
        {"count order, equal counts by name",
         {{"zed", "Zed Audio", 2}, {"bee", "bee sound", 2}, {"ace", "Ace", 3}},
         BrandOrder::pluginCount,
         {},
         {"Ace", "bee sound", "Zed Audio"},
         std::nullopt},
        {"a search of spaces only caps the list and hides the expand row",
         numberedBrands(11, byNumber),
         BrandOrder::pluginCount,
         {"   ", false},
         makersDown(11, 2),
         std::nullopt},
        {"a lower-case start of the names lists every match, uncapped",
         numberedBrands(11, byNumber),
         BrandOrder::pluginCount,
         {"maker", false},
         makersDown(11, 1),
         std::nullopt},
        {"a search is trimmed of spaces and tabs",
         numberedBrands(11, byNumber),
         BrandOrder::pluginCount,
         {" \tmaker 1\t ", false},
         makersDown(11, 10),
         std::nullopt},
        {"a search ignores accents",
         {{"cafe", "Café Sounds", 1}, {"other", "Other", 2}},
         BrandOrder::name,
         {"cafe", false},
         {"Café Sounds"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Kept in a named variable because describeSidebar takes the inventory by pointer.
        const Inventory inventory = inventoryOf(c.brands);
        const auto description = describeSidebar(&inventory, 0, {}, c.order, c.view);
        EXPECT_EQ(namesOf(description), c.shown) << c.name;
        EXPECT_EQ(description.expandTitle, c.expandTitle) << c.name;
        EXPECT_EQ(description.order, c.order) << c.name;
    }
}

TEST(SidebarDescription, PageRowsCountActivePluginsUpdatesAndIssueFiles) {
    auto scan = testing::scanOf({{"acme", "Acme Audio", 3}, {"bolt", "Bolt", 1}});
    // An unused file counts for its brand but not among the plug-ins.
    scan.unused.push_back(testing::Bundle("/Library/Audio/Plug-Ins/VST3 (Unused)/Old.vst3")
                              .id("com.acme.old")
                              .state(BundleState::unused));
    const Inventory inventory = Inventory::build({}, scan);
    // The badge counts files, not issues: 2 files here and 3 in the next entry make 5, though
    // there are only two issues.
    const std::vector<PluginIssue> issues{
        {IssueKind::installedTwice, {FileURL("/a.vst3"), FileURL("/b.vst3")}},
        {IssueKind::intelOnly, {FileURL("/c.vst3"), FileURL("/d.vst3"), FileURL("/e.vst3")}},
    };
    // The 7 is handed in by the caller and comes back unchanged as the badge of the updates row.
    const auto description = describeSidebar(&inventory, 7, issues, BrandOrder::name, {});
    const std::vector<SidebarPageRow> pages{
        {SidebarItem::allPlugins(), "All plugins", "square.grid.2x2", 4},
        {SidebarItem::updates(), "Updates", "arrow.up.circle", 7},
        {SidebarItem::issues(), "Issues", "exclamationmark.triangle", 5},
        {SidebarItem::history(), "History", "clock.arrow.circlepath", std::nullopt},
        {SidebarItem::storage(), "Storage", "internaldrive", std::nullopt},
    };
    EXPECT_EQ(description.pages, pages);
    // The brand's row carries its identifier, not its display name, and its number of files.
    const std::vector<SidebarBrandRow> brands{
        {SidebarItem::brand("acme"), "Acme Audio", 4},
        {SidebarItem::brand("bolt"), "Bolt", 1},
    };
    // Acme Audio's 4 is its three plug-ins plus the unused Old.vst3, while the badge of all
    // plug-ins is also 4 but from 3 + 1 active ones.
    EXPECT_EQ(description.brands, brands);
}

// Without an inventory the five page rows are still there, and the first one shows a badge of 0,
// not an absent badge. Both orders must cope with the null pointer.
TEST(SidebarDescription, BeforeTheFirstScan) {
    for (const BrandOrder order : {BrandOrder::name, BrandOrder::pluginCount}) {
        const auto description = describeSidebar(nullptr, 0, {}, order, {});
        // Stops the test on a wrong size, since front() on an empty list would be undefined.
        ASSERT_EQ(description.pages.size(), 5u);
        EXPECT_EQ(description.pages.front().badge, std::optional<std::size_t>(0));
        EXPECT_TRUE(description.brands.empty());
        EXPECT_FALSE(description.expandTitle);
    }
}

} // namespace
} // namespace td
