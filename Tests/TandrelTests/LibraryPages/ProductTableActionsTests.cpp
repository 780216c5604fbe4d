/*
 * Checks what a selection in the product table leads to: the files to move, the files to reveal,
 * the text of the action bar and the items of the row menu. Each test builds rows from the shared
 * brand inventory under a filter or search and passes them in along with selected identifiers. A
 * product row is identified by "product|" and the product's ID, a file row by its path. Path lists
 * are compared as vectors, so the order of the files is checked too.
 */
#include "BrandFixture.hpp"
#include "Tandrel/LibraryPages/ProductTableActions.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace testing;
using K = OperationKind;

// Holds the inventory for as long as the test uses the rows, which are made from its raw pointer.
struct Table {
    std::shared_ptr<const Inventory> inventory = brandInventory();
    std::vector<ProductRow> rows(std::optional<PluginFormat> format = std::nullopt,
                                 const std::string& search = "") const {
        return productRows(shownBrands(inventory.get(), std::nullopt), format, SearchQuery(search));
    }
};

// Under the VST3 filter, for example, Echo's row yields echoVST3 to move and reports echoAU as
// hidden by the filter. Without a filter nothing is reported as hidden. The state decides for
// product rows: verbVST, already in Unused, is left out when Verb is moved there, but is taken
// when its own file row is selected.
TEST(ProductTableActions, MoveSelection) {
    Table table;
    const struct {
        const char* name;
        K kind;
        RowIDs ids;
        std::optional<PluginFormat> format;
        std::vector<std::string> files;
        std::vector<std::string> hidden;
    } cases[] = {
        {"a product under the VST3 filter hides its other formats",
         K::moveToUnused,
         {"product|acme|echo"},
         PluginFormat::vst3,
         {echoVST3},
         {echoAU}},
        {"moving to Unused takes active and legacy-disabled files",
         K::moveToUnused,
         {"product|acme|drive", "product|acme|verb"},
         std::nullopt,
         {driveOld, driveVST3, verbVST3},
         {}},
        {"turning on takes unused and legacy-disabled files",
         K::turnBackOn,
         {"product|acme|drive", "product|acme|verb"},
         std::nullopt,
         {driveOld, verbVST},
         {}},
        {"the Trash takes every state",
         K::moveToTrash,
         {"product|acme|verb"},
         std::nullopt,
         {verbVST, verbVST3},
         {}},
        {"a file row is taken whatever its state", K::moveToUnused, {verbVST}, std::nullopt, {verbVST}, {}},
        {"a product and one of its files move each file once",
         K::moveToTrash,
         {"product|acme|echo", echoVST3},
         std::nullopt,
         {echoAU, echoVST3},
         {}},
        {"identifiers of no row are ignored",
         K::moveToTrash,
         {"product|nobody|x", "/nowhere.vst3"},
         std::nullopt,
         {},
         {}},
    };
    for (const auto& c : cases) {
        // The rows are built with the same filter that moveSelection receives, as the two together
        // describe one view of the table.
        const auto rows = table.rows(c.format);
        const SelectionResult result = moveSelection(c.kind, c.ids, rows, c.format, *table.inventory);
        EXPECT_EQ(pathsOf(result.files), c.files) << c.name;
        EXPECT_EQ(pathsOf(result.hiddenByFilter), c.hidden) << c.name;
        EXPECT_EQ(result.filter, c.format) << c.name;
    }
}

// Both products are selected, but the search "bass" leaves only the second in the rows, and so
// only its two files are moved.
TEST(ProductTableActions, RowsHiddenBySearchAreNotMovedOrCounted) {
    Table table;
    const RowIDs selection{"product|acme|echo", "product|beta|bass"};
    const auto searched = table.rows(std::nullopt, "bass");
    EXPECT_EQ(
        pathsOf(moveSelection(K::moveToTrash, selection, searched, std::nullopt, *table.inventory).files),
        (std::vector<std::string>{bassAU, bassVST3}));
    EXPECT_EQ(visibleSelection(selection, searched), (RowIDs{"product|beta|bass"}));

    // The text counts visible rows and not files: Echo and its AU file make "2 selected", although
    // a move would take that file once. When the search hides the whole selection the text is
    // empty but the flag stays true, which tells this case from having nothing selected.
    const struct {
        const char* name;
        RowIDs selection;
        std::string search;
        ActionBarState bar;
    } cases[] = {
        {"nothing selected", {}, "", {"", false}},
        {"a product and one of its files", {"product|acme|echo", echoAU}, "", {"2 selected", true}},
        {"every selected row hidden", {"product|acme|echo"}, "bass", {"", true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actionBar(c.selection, table.rows(std::nullopt, c.search)), c.bar) << c.name;
    }
}

TEST(ProductTableActions, UrlsForRows) {
    Table table;
    // A product row reveals every file of the product, also those the filter hides; a file named
    // twice is listed twice.
    EXPECT_EQ(pathsOf(urlsFor({"product|acme|echo", echoVST3}, table.rows(PluginFormat::vst3))),
              (std::vector<std::string>{echoAU, echoVST3, echoVST3}));
    EXPECT_EQ(pathsOf(urlsFor({verbVST}, table.rows())), (std::vector<std::string>{verbVST}));
    EXPECT_TRUE(urlsFor({}, table.rows()).empty());
}

// The version items need exactly one selected product row for which the lookup returns an update.
TEST(ProductTableActions, VersionItemsOnlyForOneProductRowWithAnUpdate) {
    Table table;
    const auto rows = table.rows();
    ProductUpdate found;
    // The product's own ID, without the "product|" that starts the row's identifier.
    found.productID = "acme|echo";
    found.latest = LatestRelease{};
    found.latest->source = FeedSource::adapter;
    ProductUpdate byHand = found;
    // A release without a source counts as set by hand, and that is what adds "use found version"
    // to the menu.
    byHand.latest->source = std::nullopt;
    ProductUpdate withoutRelease = found;
    withoutRelease.latest = std::nullopt;

    using I = RowMenuItem;
    const std::vector<I> moves{I::moveToUnused, I::turnBackOn, I::moveToTrash, I::separator};
    // Puts the version items between the separator and "Show in Finder", the place they take in
    // the menu.
    const auto with = [&](std::vector<I> extra) {
        auto items = moves;
        items.insert(items.end(), extra.begin(), extra.end());
        items.push_back(I::showInFinder);
        return items;
    };
    const struct {
        const char* name;
        RowIDs ids;
        std::optional<ProductUpdate> update;
        std::vector<I> items;
    } cases[] = {
        {"found version", {"product|acme|echo"}, found, with({I::setVersion})},
        {"hand-set version", {"product|acme|echo"}, byHand, with({I::setVersion, I::useFoundVersion})},
        {"no release", {"product|acme|echo"}, withoutRelease, with({I::setVersion})},
        {"no update information", {"product|acme|echo"}, std::nullopt, with({})},
        {"a file row", {echoAU}, found, with({})},
        {"two rows", {"product|acme|echo", "product|beta|bass"}, found, with({})},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const RowMenu menu = rowMenu(c.ids, rows, [&](const std::string& id) {
            asked.push_back(id);
            return c.update;
        });
        EXPECT_EQ(menu.items, c.items) << c.name;
        // The menu carries the update exactly when it offers to set a version. For the file row
        // and for two rows the lookup could supply one, yet the menu holds none.
        EXPECT_EQ(menu.update.has_value(), std::count(c.items.begin(), c.items.end(), I::setVersion) == 1)
            << c.name;
        // The menu may skip the lookup. If it asks, it must ask once and with the product's ID.
        if (!asked.empty()) {
            EXPECT_EQ(asked, std::vector<std::string>{"acme|echo"}) << c.name;
        }
    }
    EXPECT_EQ(rowMenuTitle(I::setVersion), "Set version by hand…");
    EXPECT_EQ(rowMenuTitle(I::showInFinder), "Show in Finder");
}

} // namespace
} // namespace td
