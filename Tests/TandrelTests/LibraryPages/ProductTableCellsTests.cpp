/*
 * Checks the functions that turn products, files and updates into what the table cells show: texts
 * with their theme colours, format chips, the button for a file and the column widths. Most are
 * tested through tables of input and expected value, compared as whole structs so that a wrong
 * colour fails as a wrong text does. The versions and chips are read from rows built on the shared
 * brand inventory, and the dates are measured from a fixed moment in UTC.
 */
#include "BrandFixture.hpp"
#include "Tandrel/LibraryPages/ProductTableCells.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;
using Simple = ProductStatus::Simple;

// arm64 decides first, and x86_64 adds "and Intel" to it while i386 does not. Without arm64,
// either Intel architecture gives "Intel only". An empty set reads the same as an unknown
// architecture.
TEST(ProductTableCells, ArchitecturesText) {
    const struct {
        const char* name;
        ArchSet architectures;
        const char* text;
    } cases[] = {
        {"universal", {Arch::arm64, Arch::x86_64}, "Apple silicon and Intel"},
        {"arm64 and i386", {Arch::arm64, Arch::i386}, "Apple silicon"},
        {"arm64", {Arch::arm64}, "Apple silicon"},
        {"x86_64", {Arch::x86_64}, "Intel only"},
        {"i386", {Arch::i386}, "Intel only"},
        {"other", {Arch::other}, "Architecture not known"},
        {"none", {}, "Architecture not known"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(architecturesText(c.architectures), c.text) << c.name;
    }
}

TEST(ProductTableCells, StatusTexts) {
    using F = PluginFormat;
    // IntelOnly without formats speaks of the whole product. With formats it names them in the
    // order given, with "runs" for one and "run" for several, and a comma before "and" from three
    // on.
    const struct {
        ProductStatus status;
        ColoredText text;
    } cases[] = {
        {{ProductStatus::IntelOnly{}}, {"Runs on Intel only", ThemeColor::tdBad}},
        {{ProductStatus::IntelOnly{{F::au}}}, {"AU runs on Intel only", ThemeColor::tdBad}},
        {{ProductStatus::IntelOnly{{F::vst, F::au}}}, {"VST and AU run on Intel only", ThemeColor::tdBad}},
        {{ProductStatus::IntelOnly{{F::au, F::vst, F::clap}}},
         {"AU, VST, and CLAP run on Intel only", ThemeColor::tdBad}},
        {{ProductStatus::Superseded{"Echo 2"}}, {"Superseded by Echo 2", ThemeColor::tdMute}},
        {{ProductStatus::SupersededIntelOnly{"Echo 2"}},
         {"Superseded by Echo 2 · Intel only", ThemeColor::tdWarn}},
        {{Simple::none}, {"", ThemeColor::tdMute}},
        {{Simple::installedTwice}, {"Installed twice", ThemeColor::tdBad}},
        {{Simple::turnedOffOldWay}, {"Turned off the old way", ThemeColor::tdMute}},
        {{Simple::inUnused}, {"In Unused", ThemeColor::tdMute}},
        {{Simple::partlyInUnused}, {"Some formats in Unused", ThemeColor::tdMute}},
        {{Simple::updateAvailable}, {"Update available", ThemeColor::tdWarn}},
        {{Simple::versionsDiffer}, {"Versions differ", ThemeColor::tdMute}},
    };
    // The cases have no name of their own, so the expected text labels a failure. For Simple::none
    // that label is empty.
    for (const auto& c : cases) {
        EXPECT_EQ(statusText(c.status), c.text) << c.text.text;
    }
}

// An active file has no state text and can be moved to Unused. The two states of being off differ
// in their text but share the way back, "Turn back on".
TEST(ProductTableCells, FileActionsByState) {
    EXPECT_EQ(fileAction(BundleState::active),
              (FileAction{std::nullopt, "Move to Unused", OperationKind::moveToUnused}));
    EXPECT_EQ(fileAction(BundleState::unused), (FileAction{ColoredText{"In Unused", ThemeColor::tdMute},
                                                           "Turn back on", OperationKind::turnBackOn}));
    EXPECT_EQ(fileAction(BundleState::legacyDisabled),
              (FileAction{ColoredText{"Turned off the old way", ThemeColor::tdMute}, "Turn back on",
                          OperationKind::turnBackOn}));
}

TEST(ProductTableCells, LatestCell) {
    // Noon on 10 March 2026. The releases below were checked one day earlier, at noon on 9 March,
    // which the UTC calendar calls "yesterday" whatever the clock and time zone of the machine.
    const auto now = sys_days{year{2026} / 3 / 10} + hours(12);
    const Calendar calendar("UTC");
    const auto release = [&](std::optional<FeedSource> source) {
        LatestRelease latest;
        // Not a plain number on purpose of the check: the cell has to show the raw text unchanged.
        latest.rawVersion = "2.1b";
        latest.source = source;
        latest.checkedAt = now - days(1);
        return latest;
    };
    const auto update = [&](UpdateState state, std::optional<LatestRelease> latest) {
        ProductUpdate row;
        row.productID = "acme|echo";
        row.state = state;
        row.latest = std::move(latest);
        return std::optional(row);
    };
    // The cell pairs a coloured version with an optional note on source and age. Without a release
    // there is a dash and no note, whether the whole update or just its release is absent. Of the
    // states shown, only an available update gets the warning colour; a skipped one looks like one
    // that is up to date.
    const struct {
        const char* name;
        std::optional<ProductUpdate> update;
        LatestCell cell;
    } cases[] = {
        {"no report row", std::nullopt, {{"—", ThemeColor::tdMute}, std::nullopt}},
        {"no release",
         update(UpdateState::notFound, std::nullopt),
         {{"—", ThemeColor::tdMute}, std::nullopt}},
        {"available",
         update(UpdateState::updateAvailable, release(FeedSource::adapter)),
         {{"2.1b", ThemeColor::tdWarn}, "Vendor site · yesterday"}},
        {"up to date",
         update(UpdateState::upToDate, release(FeedSource::claude)),
         {{"2.1b", ThemeColor::tdInk2}, "Claude search · yesterday"}},
        {"skipped, set by hand",
         update(UpdateState::skipped, release(std::nullopt)),
         {{"2.1b", ThemeColor::tdInk2}, "Set by hand · yesterday"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latestCell(c.update, now, calendar), c.cell) << c.name;
    }
}

TEST(ProductTableCells, VersionsAndChipsOfRows) {
    const auto inventory = testing::brandInventory();
    // A reference into the inventory, which therefore has to stay alive until the rows have been
    // read.
    const Brand& acme = testing::brandOf(*inventory, "acme");
    const auto rows = productRows({&acme}, std::nullopt, SearchQuery());
    std::map<std::string, std::string> versions;
    std::map<std::string, std::vector<FormatChipLook>> chips;
    // Visits product rows and the file rows beneath them, so one walk fills both maps. Chips are
    // collected for product rows only.
    forEachRow(rows, [&](const ProductRow& row) {
        versions[row.id] = versionText(row);
        if (!row.isFileRow()) {
            chips[row.id] = productChips(*row.product, inventory.get());
        }
    });
    // The product row and its VST3 file differ in their text, "1.2" against "1.2.0". A row that
    // was never visited would give an empty string here and fail the comparison.
    EXPECT_EQ(versions["product|acme|echo"], "1.2");
    EXPECT_EQ(versions[testing::echoVST3], "1.2.0");
    EXPECT_EQ(versions[testing::driveVST3], "3.1");
    EXPECT_EQ(versions[testing::driveOld], "—");

    using F = PluginFormat;
    // Verb's VST file lies in Unused (struck); its VST3 file runs on Intel only (a warning).
    EXPECT_EQ(chips["product|acme|verb"], (std::vector{formatChipLook(F::vst, std::nullopt, false, false),
                                                       formatChipLook(F::vst3, std::nullopt, true, true)}));
    EXPECT_EQ(chips["product|acme|echo"], (std::vector{formatChipLook(F::au, std::nullopt, true, false),
                                                       formatChipLook(F::vst3, std::nullopt, true, false)}));
    // Without an inventory no chip warns.
    EXPECT_EQ(productChips(testing::productOf(*inventory, "acme|verb"), nullptr)[1],
              formatChipLook(F::vst3, std::nullopt, true, false));
}

TEST(ProductTableCells, ColumnWidths) {
    // The values are minimum, ideal and maximum; a missing maximum means no upper bound. The Brand
    // column takes no width at all when it is not shown.
    EXPECT_EQ(columnWidths(ProductColumn::plugin, false), (ColumnWidths{200, 300, std::nullopt}));
    EXPECT_EQ(columnWidths(ProductColumn::brand, true), (ColumnWidths{90, 140, 220}));
    EXPECT_EQ(columnWidths(ProductColumn::brand, false), (ColumnWidths{0, 0, 0}));
    EXPECT_EQ(columnWidths(ProductColumn::status, false), (ColumnWidths{140, 200, std::nullopt}));

    using Widths = std::array<int, productColumnCount>;
    // Ideal widths sum to 1000 with the Brand column (minimums 700), 860 without it (minimums 610).
    EXPECT_EQ(fitColumnWidths(true, 1200), (Widths{300, 140, 200, 80, 80, 200}));
    // 850 lies halfway between the minimums (700) and the ideals (1000), so each column gets its
    // minimum plus half the difference: 200 + 50 = 250 for the first, 90 + 25 = 115 for Brand. At
    // 1200 the ideals stay as they are and the surplus is not shared out.
    EXPECT_EQ(fitColumnWidths(true, 850), (Widths{250, 115, 175, 70, 70, 170}));
    // Below the sum of the minimums the columns stop shrinking: they still take 700 in a width of
    // 500.
    EXPECT_EQ(fitColumnWidths(true, 500), (Widths{200, 90, 150, 60, 60, 140}));
    EXPECT_EQ(fitColumnWidths(false, 860), (Widths{300, 0, 200, 80, 80, 200}));
}

} // namespace
} // namespace td
