/*
 * Checks what the brand page shows for a given choice of brands, format and search text, using the
 * small library from the fixture. A Page holds the facts the description depends on; tests change
 * its fields and then call describe for the header, summary and chips, or rows for the table. The
 * chip test goes one step further and turns chips into the file moves they stand for.
 */
#include "BrandFixture.hpp"
#include "Tandrel/LibraryPages/BrandPageDescription.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace td {
namespace {

using testing::rowIDs;
using IDs = std::optional<std::set<std::string>>;

// The inputs built here point into this object and their callbacks capture it, so a Page must stay
// alive and in place while they are used. Since they read the fields when called, a test can
// change a field between two describe calls.
struct Page {
    std::shared_ptr<const Inventory> inventory = testing::brandInventory();
    TextMap<std::int64_t> sizes;
    DiskFacts::Managers managers;
    /// The products with an update available.
    std::set<std::string> updates;
    // Given as the answer for whichever brand is asked about.
    std::optional<VendorUpdateStatus> vendor;

    BrandPageInputs inputs(IDs brandIDs, std::optional<PluginFormat> format = std::nullopt) const {
        return {inventory,
                &sizes,
                std::move(brandIDs),
                format,
                [this](const std::set<std::string>& ids) {
                    // Counts only the products asked about. With updates for beta|bass and
                    // acme|echo, a page showing beta gets 1.
                    return static_cast<std::size_t>(std::count_if(
                        ids.begin(), ids.end(), [&](const auto& id) { return updates.contains(id); }));
                },
                [this](const std::string&) { return vendor; },
                &managers};
    }
    BrandPageDescription describe(IDs brandIDs, std::optional<PluginFormat> format = std::nullopt) const {
        return describeBrandPage(inputs(std::move(brandIDs), format));
    }
    std::vector<ProductRow> rows(IDs brandIDs, std::optional<PluginFormat> format,
                                 const std::string& search) const {
        // Takes the inventory as a raw pointer, without the sizes, updates or managers, because
        // rows depend only on brands, format and search.
        return productRows(shownBrands(inventory.get(), brandIDs), format, SearchQuery(search));
    }
};

TEST(BrandPageDescription, HeaderByTheBrandsShown) {
    Page page;
    page.managers["acme"] = {"Acme Hub", FileURL("/Applications/Acme Hub.app")};
    const struct {
        const char* name;
        // No value means all brands, while an empty set means none. An identifier that is not in
        // the catalog counts as no brand, hence "0 brands" in both of the last rows.
        IDs brandIDs;
        std::string title;
        bool exportMenu;
        bool showsBrand;
        bool formatRow;
    } cases[] = {
        {"all plug-ins", std::nullopt, "All plugins", true, true, false},
        {"two brands", std::set<std::string>{"acme", "beta"}, "2 brands", false, true, false},
        {"one brand", std::set<std::string>{"acme"}, "Acme", false, false, true},
        {"an unknown brand", std::set<std::string>{"nobody"}, "0 brands", false, false, false},
        {"none chosen", std::set<std::string>{}, "0 brands", false, false, false},
    };
    for (const auto& c : cases) {
        const auto description = page.describe(c.brandIDs);
        EXPECT_EQ(description.title, c.title) << c.name;
        EXPECT_EQ(description.showsExportMenu, c.exportMenu) << c.name;
        EXPECT_EQ(description.showsBrand, c.showsBrand) << c.name;
        EXPECT_EQ(description.showsFormatRow, c.formatRow) << c.name;
        // Shares the format row's expectation, since both appear for a single known brand. Acme
        // has a manager registered, yet the pages for all plugins and for two brands must not
        // offer it.
        EXPECT_EQ(description.manager.has_value(), c.formatRow) << c.name;
    }
    EXPECT_TRUE(page.rows(std::set<std::string>{"nobody"}, std::nullopt, "").empty());
    EXPECT_EQ(page.describe(std::set<std::string>{"acme"}).manager,
              (ManagerLink{"Open Acme Hub", FileURL("/Applications/Acme Hub.app")}));
}

TEST(BrandPageDescription, SummaryCountsEveryFileAndSumsSizesOnlyWhenAllAreMeasured) {
    Page page;
    // The eight files are the fixture's six active ones, the legacy-disabled Drive and the Verb in
    // Unused.
    EXPECT_EQ(page.describe(std::nullopt).summary,
              (std::vector<ColoredText>{{"4 plugins · 8 files", ThemeColor::tdInk2}}));
    // The format filter narrows the table, never the counts.
    EXPECT_EQ(page.describe(std::set<std::string>{"beta"}, PluginFormat::vst3).summary,
              (std::vector<ColoredText>{{"1 plugin · 2 files", ThemeColor::tdInk2}}));

    // Only one of Beta's two files is measured now, so the size is left out instead of showing a
    // partial sum.
    page.sizes[testing::bassAU] = 1500;
    EXPECT_EQ(page.describe(std::set<std::string>{"beta"}).summary.front().text, "1 plugin · 2 files");
    // Completes the measurements: 1500 + 500 = 2000 bytes, shown as 2 KB.
    page.sizes[testing::bassVST3] = 500;
    // The Acme update must not be counted on Beta's page, which reports one.
    page.updates = {"beta|bass", "acme|echo"};
    EXPECT_EQ(page.describe(std::set<std::string>{"beta"}).summary,
              (std::vector<ColoredText>{{"1 plugin · 2 files · 2 KB", ThemeColor::tdInk2},
                                        {" · 1 update", ThemeColor::tdWarn}}));

    // A page without an inventory describes an empty library.
    page.inventory = nullptr;
    EXPECT_EQ(page.describe(std::nullopt).summary,
              (std::vector<ColoredText>{{"0 plugins · 0 files", ThemeColor::tdInk2}}));
}

TEST(BrandPageDescription, WebsiteFromTheReportElseTheDirectory) {
    Page page;
    EXPECT_FALSE(page.describe(std::set<std::string>{"acme"}).website.has_value());
    page.vendor = VendorUpdateStatus{};
    // The link is labelled with the host alone but opens the full address.
    page.vendor->website = URL::parse("https://www.acme.example/products");
    EXPECT_EQ(page.describe(std::set<std::string>{"acme"}).website,
              (WebsiteLink{"www.acme.example", "https://www.acme.example/products"}));
    // The vendor callback would still answer here, but a page of several brands has no single
    // website to show.
    EXPECT_FALSE(page.describe(std::nullopt).website.has_value());
}

TEST(BrandPageDescription, RowsByFormatAndSearch) {
    using testing::bassAU;
    using testing::bassVST3;
    using testing::driveOld;
    using testing::driveVST3;
    using testing::echoAU;
    using testing::echoVST3;
    using testing::verbVST;
    using testing::verbVST3;
    Page page;
    // Names every brand in the fixture, so these cases expect the same brands as no choice at all,
    // through an explicit set.
    const auto both = std::set<std::string>{"acme", "beta"};
    // Matches the two spaces that rowIDs puts before a child row.
    const auto indent = [](const char* path) { return "  " + std::string(path); };
    const struct {
        const char* name;
        IDs brandIDs;
        std::optional<PluginFormat> format;
        std::string search;
        // The order is checked too. Products without a file of the chosen format disappear instead
        // of staying as childless rows: AU only leaves out Drive and Verb. The legacy-disabled
        // Drive file still counts as VST3. In "acme ECH" each word may match a different field,
        // here the brand and the product name, regardless of case. "Components" occurs in the
        // paths of the Audio Units and still finds nothing.
        std::vector<std::string> rows;
    } cases[] = {
        {"everything",
         std::nullopt,
         std::nullopt,
         "",
         {"product|acme|drive", indent(driveOld), indent(driveVST3), "product|acme|echo", indent(echoAU),
          indent(echoVST3), "product|acme|verb", indent(verbVST), indent(verbVST3), "product|beta|bass",
          indent(bassAU), indent(bassVST3)}},
        {"VST3 only",
         both,
         PluginFormat::vst3,
         "",
         {"product|acme|drive", indent(driveOld), indent(driveVST3), "product|acme|echo", indent(echoVST3),
          "product|acme|verb", indent(verbVST3), "product|beta|bass", indent(bassVST3)}},
        {"AU only",
         both,
         PluginFormat::au,
         "",
         {"product|acme|echo", indent(echoAU), "product|beta|bass", indent(bassAU)}},
        {"no CLAP files", both, PluginFormat::clap, "", {}},
        {"the brand's name finds all its products",
         std::nullopt,
         PluginFormat::au,
         "beta",
         {"product|beta|bass", indent(bassAU)}},
        {"every word in the name or the brand",
         std::nullopt,
         std::nullopt,
         "acme ECH",
         {"product|acme|echo", indent(echoAU), indent(echoVST3)}},
        {"paths are not searched", std::nullopt, std::nullopt, "Components", {}},
        {"nothing matches", std::set<std::string>{"acme"}, std::nullopt, "zzz", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowIDs(page.rows(c.brandIDs, c.format, c.search)), c.rows) << c.name;
    }
    // A filtered product row still carries every file of its product, and file rows name it too.
    const auto rows = page.rows(std::nullopt, PluginFormat::au, "");
    // The first row is Echo, which shows one AU child under this filter although its product has
    // two files.
    EXPECT_EQ(rows.front().product->bundles.size(), 2U);
    EXPECT_EQ(rows.front().children.front().product, rows.front().product);
    EXPECT_EQ(rows.back().children.front().brandName, "Beta");
}

TEST(BrandPageDescription, NoResultsOnlyForASearchThatEmptiesTheTable) {
    // The flag says whether the table is empty. The query is quoted without its surrounding
    // spaces, and one made only of spaces does not count as a search.
    EXPECT_EQ(noResultsNotice(SearchQuery("  zzz "), true), "No plugins match “zzz”");
    EXPECT_FALSE(noResultsNotice(SearchQuery("zzz"), false).has_value());
    EXPECT_FALSE(noResultsNotice(SearchQuery("  "), true).has_value());
}

TEST(BrandPageDescription, TableKey) {
    EXPECT_EQ(tableKey(std::nullopt, std::nullopt), "");
    EXPECT_EQ(tableKey(std::nullopt, PluginFormat::vst3), "VST3");
    // The set iterates in sorted order, so naming beta first still gives "acmebeta", followed by
    // the format.
    EXPECT_EQ(tableKey(std::set<std::string>{"beta", "acme"}, PluginFormat::au), "acmebetaAU");
    EXPECT_EQ(tableKey(std::set<std::string>{"acme"}, std::nullopt), "acme");
}

TEST(BrandPageDescription, FormatChipsAndTheirMoves) {
    using F = PluginFormat;
    Page page;
    const auto chips = page.describe(std::set<std::string>{"acme"}).chips;
    // Acme has AU, VST and VST3 files but no CLAP, so there are three chips. The assertion also
    // guards the indexing below.
    ASSERT_EQ(chips.size(), 3U);
    EXPECT_EQ(chips[0].look, formatChipLook(F::au, 1, true, false));
    // VST: one file, in Unused: off.
    const FormatChipButton& vst = chips[1];
    EXPECT_EQ(vst.look, formatChipLook(F::vst, 1, false, false));
    EXPECT_FALSE(vst.on);
    EXPECT_EQ(vst.help, "Turn Acme VST files back on");
    EXPECT_EQ(vst.trashTitle, "Move All VST Files to Trash…");
    const FormatChipButton& vst3 = chips[2];
    // The count of 4 covers Echo, Verb and both Drive files, including the legacy-disabled one.
    EXPECT_EQ(vst3.look, formatChipLook(F::vst3, 4, true, false));
    EXPECT_EQ(vst3.help, "Move all Acme VST3 files to Unused");

    // Returns the kind of move and the paths it affects, and checks for each move that its origin
    // names the brand and the chip's format.
    const auto paths = [&](const FormatChipButton& chip, ChipCommand command) {
        const ChipMove move = chipMove(chip, command, "acme", "Acme", *page.inventory);
        EXPECT_EQ(move.origin, BatchOrigin::brandFormat("Acme", chip.format));
        return std::pair(move.kind, testing::pathsOf(move.files));
    };
    // A press depends on the chip's state: this one is off, so its file is turned back on, while
    // the VST3 chip is on and its files go to Unused.
    EXPECT_EQ(paths(vst, ChipCommand::press),
              std::pair(OperationKind::turnBackOn, std::vector<std::string>{testing::verbVST}));
    // Trashing does not depend on that state; the file is taken although it already lies in
    // Unused.
    EXPECT_EQ(paths(vst, ChipCommand::trash),
              std::pair(OperationKind::moveToTrash, std::vector<std::string>{testing::verbVST}));
    // An active and a legacy-disabled file of a format that is on both move to Unused.
    const auto vst3Move = paths(vst3, ChipCommand::press);
    EXPECT_EQ(vst3Move.first, OperationKind::moveToUnused);
    // Compared as sets, because the order of the files in a move is not part of what is checked.
    EXPECT_EQ(
        std::set(vst3Move.second.begin(), vst3Move.second.end()),
        (std::set<std::string>{testing::driveOld, testing::driveVST3, testing::echoVST3, testing::verbVST3}));
}

} // namespace
} // namespace td
