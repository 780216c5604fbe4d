/*
 * Checks the description of the storage page, which is plain data made from an inventory, a map of
 * file sizes, a search and a view state, with no widget involved. The tests build a ScanResult by
 * hand, turn it into an inventory and compare the summary, bars, tables and proposed moves with
 * expected values. Sizes are keyed by file path, and a file missing from the map counts as not yet
 * measured. A small library serves the wording and the moves, a numbered one the caps and the
 * searches.
 */
#include "Support/RecordFixtures.hpp"
#include "Tandrel/LibraryPages/StorageDescription.hpp"
#include "TandrelTests/Shell/BrandInventory.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;

// These folders lie in the home that inventoryOf passes to the standard roots. Each ends in a
// slash because the tests append the file name directly.
const std::string userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
const std::string userAU = "/Users/ana/Library/Audio/Plug-Ins/Components/";
const std::string userUnused = "/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)/";

// Fixed root folders and a fixed sorting locale keep the result independent of the machine and the
// user running the test.
Inventory inventoryOf(ScanResult scan) {
    return Inventory::build(PluginRoot::standard(FileURL("/Users/ana"), FileURL("/")), std::move(scan),
                            text::LocalizedStandardOrder("en_US"));
}

// Describes the page and fails the test if there is none. The empty fallback lets the caller go on
// reading fields, since an ASSERT cannot be used in a function that returns a value.
StorageDescription describe(const Inventory& inventory, const SizeMap& sizes, const std::string& search = {},
                            StorageViewState view = {}) {
    auto page = describeStoragePage(&inventory, sizes, SearchQuery(search), view);
    EXPECT_TRUE(page);
    return page.value_or(StorageDescription{});
}

/// Two active plug-ins of Acme and one of Beta in Unused.
ScanResult smallScan() {
    // Synth is the one file with a component type, and "aumu" makes it an instrument. Delay and
    // Verb carry none, so their kind is not known.
    ScanResult scan;
    scan.plugins = {
        Bundle(userAU + "Synth.component").id("com.acme.synth").components({{"aumu", "syn1", "Acme"}}),
        Bundle(userVST3 + "Delay.vst3").id("com.acme.delay")};
    scan.unused = {Bundle(userUnused + "Verb.vst3").id("com.beta.verb").state(BundleState::unused)};
    return scan;
}

TEST(StorageDescription, NothingBeforeTheFirstScan) {
    EXPECT_FALSE(describeStoragePage(nullptr, {}, SearchQuery(), {}));
}

TEST(StorageDescription, SummaryCountsDownWhileSizesAreMeasuredThenShowsTheTotals) {
    const Inventory inventory = inventoryOf(smallScan());
    struct Case {
        const char* name;
        SizeMap sizes;
        std::string summary;
    };
    // Files in Unused are counted with the others: three at first, and one left once Synth and
    // Delay are measured. At the end 3000 + 1000 + 2000 bytes read as "6 KB", as a KB here is 1000
    // bytes, and the 2 KB in Unused are part of that total.
    const std::vector<Case> cases{
        {"nothing measured", {}, "Calculating sizes… 3 files left"},
        {"one left",
         {{userAU + "Synth.component", 3000}, {userVST3 + "Delay.vst3", 1000}},
         "Calculating sizes… 1 file left"},
        {"all measured",
         {{userAU + "Synth.component", 3000},
          {userVST3 + "Delay.vst3", 1000},
          {userUnused + "Verb.vst3", 2000}},
         "6 KB on disk · 3 plugin files · 2 KB in Unused"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(inventory, c.sizes).summary, c.summary) << c.name;
    }

    // A size of zero is still a measured size: the entry in the map ends the countdown, not its
    // value.
    ScanResult one;
    one.plugins = {Bundle(userVST3 + "Delay.vst3").id("com.acme.delay")};
    EXPECT_EQ(describe(inventoryOf(std::move(one)), {{userVST3 + "Delay.vst3", 0}}).summary,
              "Zero KB on disk · 1 plugin file · Zero KB in Unused");
}

TEST(StorageDescription, TrashButtonOnlyWithSomethingInUnusedAndItsMoveTakesAllOfUnused) {
    ScanResult without = smallScan();
    // With Unused empty there is no title, and so no button.
    without.unused.clear();
    EXPECT_FALSE(describe(inventoryOf(std::move(without)), {}).trashUnusedTitle);

    ScanResult scan = smallScan();
    scan.unused.push_back(Bundle(userUnused + "Amp.vst3").id("com.beta.amp").state(BundleState::unused));
    const Inventory inventory = inventoryOf(std::move(scan));
    EXPECT_EQ(describe(inventory, {}).trashUnusedTitle, "Move All Unused to Trash…")
        << "shown before the size of Unused is known";
    // The files come in the order of the scan, Verb before Amp, and not sorted by name.
    EXPECT_EQ(trashUnusedMove(inventory),
              (StorageMove{OperationKind::moveToTrash,
                           {FileURL(userUnused + "Verb.vst3"), FileURL(userUnused + "Amp.vst3")},
                           BatchOrigin::storageUnused()}));
}

TEST(StorageDescription, FormatMoveTakesTheActiveAndTurnedOffFilesOfThatFormat) {
    ScanResult scan = smallScan();
    scan.legacyDisabled = {Bundle(userVST3 + "Old.vst3.disabled").id("com.acme.old")};
    const Inventory inventory = inventoryOf(std::move(scan));
    // Verb is a VST3 file too but already lies in Unused, so the move leaves it out. Synth is left
    // out as an AU file.
    EXPECT_EQ(formatMove(PluginFormat::vst3, inventory),
              (StorageMove{OperationKind::moveToUnused,
                           {FileURL(userVST3 + "Delay.vst3"), FileURL(userVST3 + "Old.vst3.disabled")},
                           BatchOrigin::storageFormat(PluginFormat::vst3)}));
}

TEST(StorageDescription, FormatBarsShareTheLargestFormatsScale) {
    const Inventory inventory = inventoryOf(smallScan());
    struct Case {
        const char* name;
        SizeMap sizes;
        std::vector<StorageFormatRow> rows;
    };
    // Verb counts towards VST3 although it lies in Unused, so VST3 has 3000 + 1000 = 4000 bytes
    // and sets the scale with a share of 1. AU gets 1000 / 4000 = 0.25. With nothing measured the
    // largest size is zero, and the shares are zero rather than a division by it.
    const std::vector<Case> cases{
        {"no size measured: empty bars",
         {},
         {{PluginFormat::au, {"AU", 0, "1 file", "Zero KB"}, "Move all AU to Unused…"},
          {PluginFormat::vst3, {"VST3", 0, "2 files", "Zero KB"}, "Move all VST3 to Unused…"}}},
        {"largest first, the others in proportion",
         {{userAU + "Synth.component", 1000},
          {userVST3 + "Delay.vst3", 3000},
          {userUnused + "Verb.vst3", 1000}},
         {{PluginFormat::vst3, {"VST3", 1, "2 files", "4 KB"}, "Move all VST3 to Unused…"},
          {PluginFormat::au, {"AU", 0.25, "1 file", "1 KB"}, "Move all AU to Unused…"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(inventory, c.sizes).formats, c.rows) << c.name;
    }
}

TEST(StorageDescription, NotKnownTypeIsMutedWithAnEmptyBarAndSetsNoScale) {
    ScanResult scan = smallScan();
    scan.plugins.push_back(
        Bundle(userAU + "Comp.component").id("com.acme.comp").components({{"aufx", "cmp1", "Acme"}}));
    const Inventory inventory = inventoryOf(std::move(scan));
    // Delay is by far the largest file here, to show that a type not known does not stretch the
    // scale of the others.
    const SizeMap sizes{{userAU + "Synth.component", 4000},
                        {userAU + "Comp.component", 1000},
                        {userVST3 + "Delay.vst3", 90000},
                        {userUnused + "Verb.vst3", 0}};
    // The 4000 bytes of the instruments set the scale, so the effects get 1000 / 4000 = 0.25. The
    // unknown kind stands last with an empty bar despite its 90 KB, and its two files are Delay
    // and Verb.
    EXPECT_EQ(describe(inventory, sizes).types,
              (std::vector<StorageTypeRow>{
                  {PluginKind::instrument, {"Instruments", 1, "1 file", "4 KB"}},
                  {PluginKind::effect, {"Effects", 0.25, "1 file", "1 KB"}},
                  {PluginKind::notKnown, {"Not known", 0, "2 files", "90 KB", ThemeColor::tdMute}}}));

    // With no known type there is nothing to set a scale, and the bar stays empty although the
    // file has a size.
    ScanResult unknownOnly;
    unknownOnly.plugins = {Bundle(userVST3 + "Delay.vst3").id("com.acme.delay")};
    EXPECT_EQ(describe(inventoryOf(std::move(unknownOnly)), {{userVST3 + "Delay.vst3", 5000}}).types,
              (std::vector<StorageTypeRow>{
                  {PluginKind::notKnown, {"Not known", 0, "1 file", "5 KB", ThemeColor::tdMute}}}));
}

/// Brand n of `count` has n files of 1000 bytes each, and so n KB.
struct NumberedLibrary {
    // The function passed in gives brand n its n files. The inventory is built before the body
    // runs, which then enters a size for each plug-in of the scan, so nothing in this library is
    // left unmeasured.
    explicit NumberedLibrary(int count)
        : inventory(testing::inventoryOf(testing::numberedBrands(count, [](int number) { return number; }))) {
        for (const BundleRecord& record : inventory.scan().plugins) {
            sizes[record.url.path()] = 1000;
        }
    }
    Inventory inventory;
    SizeMap sizes;
};

// Returns the labels in the order of the rows, so a comparison covers the sorting too.
std::vector<std::string> brandNames(const StorageDescription& page) {
    std::vector<std::string> names;
    for (const StorageBrandRow& row : page.brands) {
        names.push_back(row.bar.label);
    }
    return names;
}

TEST(StorageDescription, BrandChartIsCappedAtTenUnlessExpandedOrSearched) {
    struct Case {
        int brands;
        bool showAll;
        std::string search;
        std::size_t rows;
        std::optional<std::string> toggle;
        std::optional<std::string> notice;
    };
    // Ten brands fit the cap and need no toggle; the eleventh brings it. A search lifts the cap
    // and removes the toggle whatever showAll says: "maker" matches all 11 brands and lists them.
    // The notice appears only when a search matches nothing.
    const std::vector<Case> cases{
        {10, false, "", 10, std::nullopt, std::nullopt},
        {11, false, "", 10, "Show all 11 brands", std::nullopt},
        {11, true, "", 11, "Show fewer brands", std::nullopt},
        {11, false, "maker", 11, std::nullopt, std::nullopt},
        {11, true, "Maker 03", 1, std::nullopt, std::nullopt},
        {11, false, "zzz", 0, std::nullopt, "No brands match “zzz”"},
    };
    for (const Case& c : cases) {
        const NumberedLibrary library(c.brands);
        // The first flag of the view state opens the brand chart, the second the table of
        // products, so this test leaves the table capped.
        const auto page = describe(library.inventory, library.sizes, c.search, {c.showAll, false});
        const std::string name =
            fmt::format("{} brands, showAll {}, search \"{}\"", c.brands, c.showAll, c.search);
        EXPECT_EQ(page.brands.size(), c.rows) << name;
        EXPECT_EQ(page.brandsToggle, c.toggle) << name;
        EXPECT_EQ(page.noBrandsNotice, c.notice) << name;
    }
}

TEST(StorageDescription, BrandRowsLargestFirstOnTheWholeLibrarysScaleWhileSearching) {
    const NumberedLibrary library(11);
    const auto all = describe(library.inventory, library.sizes);
    ASSERT_EQ(all.brands.size(), 10U);
    // Brand 11 has 11 files of 1000 bytes, the largest total, and so a full bar. Brand bars carry
    // no file count.
    EXPECT_EQ(all.brands.front(), (StorageBrandRow{"maker11", {"Maker 11", 1, std::nullopt, "11 KB"}}));
    // The tenth and last row is brand 2; brand 1, with its single file, falls below the cap.
    EXPECT_EQ(all.brands.back().bar.label, "Maker 02");

    const auto searched = describe(library.inventory, library.sizes, "Maker 03");
    ASSERT_EQ(brandNames(searched), std::vector<std::string>{"Maker 03"});
    // Measured against brand 11, which the search has filtered out. Were the scale taken from the
    // rows found, the only match would show a full bar.
    EXPECT_DOUBLE_EQ(searched.brands.front().bar.share, 3.0 / 11.0);
}

TEST(StorageDescription, LargestTableIsCappedAtTenUnlessExpandedAndSearchesEveryProduct) {
    struct Case {
        std::string search;
        bool showMore;
        std::size_t rows;
        std::string heading;
        std::optional<std::string> toggle;
        std::optional<std::string> notice;
    };
    // Eleven brands hold 1 + 2 + … + 11 = 66 products. The table shows 10 of them, or 20 when
    // expanded, never the whole list without a search. A search lists each match, changes the
    // heading to "Plugins" and drops the toggle, even when showMore is set.
    const std::vector<Case> cases{
        {"", false, 10, "Largest plugins", "Show 10 more", std::nullopt},
        {"", true, 20, "Largest plugins", "Show fewer", std::nullopt},
        {"maker", false, 66, "Plugins", std::nullopt, std::nullopt},
        {"zzz", true, 0, "Plugins", std::nullopt, "No plugins match “zzz”"},
    };
    const NumberedLibrary library(11);
    for (const Case& c : cases) {
        const auto page = describe(library.inventory, library.sizes, c.search, {false, c.showMore});
        const std::string name = fmt::format("search \"{}\", showMore {}", c.search, c.showMore);
        EXPECT_EQ(page.products.size(), c.rows) << name;
        EXPECT_EQ(page.productsHeading, c.heading) << name;
        EXPECT_EQ(page.productsToggle, c.toggle) << name;
        EXPECT_EQ(page.noProductsNotice, c.notice) << name;
    }

    // The smallest product is far from the twenty largest, and a search still finds it.
    const auto smallest = describe(library.inventory, library.sizes, "Maker 01");
    // Stops the test here if nothing was found, since front() on an empty list is undefined.
    ASSERT_EQ(smallest.products.size(), 1U);
    EXPECT_EQ(smallest.products.front().brandID, "maker01");

    // Four brands hold 1 + 2 + 3 + 4 = 10 products, exactly the cap, so there is nothing more to
    // show.
    const NumberedLibrary few(4);
    EXPECT_FALSE(describe(few.inventory, few.sizes).productsToggle) << "10 products fit uncapped";
}

TEST(StorageDescription, ProductRowShowsItsFormatsAsChipsAndOpensItsBrand) {
    ScanResult scan = smallScan();
    // The same identifier as the active Synth component, so the two files become formats of one
    // product.
    scan.unused.push_back(Bundle(userUnused + "Synth.vst3").id("com.acme.synth").state(BundleState::unused));
    const Inventory inventory = inventoryOf(std::move(scan));
    const SizeMap sizes{{userAU + "Synth.component", 3000},
                        {userUnused + "Synth.vst3", 2000},
                        {userVST3 + "Delay.vst3", 1000},
                        {userUnused + "Verb.vst3", 500}};
    const auto page = describe(inventory, sizes);
    // Four files make three products. Synth comes first because its formats add up: 3000 + 2000
    // bytes, shown as "5 KB", against 1000 for Delay and 500 for Verb.
    ASSERT_EQ(page.products.size(), 3U);
    const StorageProductRow& synth = page.products.front();
    EXPECT_EQ(synth.name, "Synth");
    EXPECT_EQ(synth.bytes, "5 KB");
    // Asserted, as the next line dereferences the optional.
    ASSERT_TRUE(synth.brandID);
    // The product's ID has to start with the ID of its brand and a bar, as in "acme|echo"; the
    // extra one in the length takes in that bar.
    EXPECT_EQ(synth.productID.substr(0, synth.brandID->size() + 1), *synth.brandID + "|");
    EXPECT_EQ(synth.chips,
              (std::vector<FormatChipLook>{formatChipLook(PluginFormat::au, std::nullopt, true, false),
                                           formatChipLook(PluginFormat::vst3, std::nullopt, false, false)}))
        << "the VST3 file in Unused is off";
}

} // namespace
} // namespace td
