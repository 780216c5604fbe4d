/*
 * Builds one inventory of five bundles in memory and asks the selection functions for the files of
 * some brands, products or a format, narrowed by format and by state. The inventory is created on
 * first use and shared by the tests, and productOf takes product ids from its catalog. Most
 * results are compared as ordered lists of paths, so an expectation fixes the order of the files
 * as well as which ones are chosen.
 */
#include "Support/RecordFixtures.hpp"
#include "TDApp/Operations/FileSelection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::pathsOf;

const std::string userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
const std::string userAU = "/Users/ana/Library/Audio/Plug-Ins/Components/";
const std::string systemVST3 = "/Library/Audio/Plug-Ins/VST3/";
const std::string systemUnused = "/Library/Audio/Plug-Ins/VST3 (Unused)/";

/// Acme's products Alpha (VST3 and AU), Mid (in Unused) and Zeta; Beta's Lead turned off the old way.
const Inventory& inventory() {
    // Built on the first call and kept for the rest of the run, so returning a reference is sound;
    // the lambda lets the scan be filled in steps while the value stays const.
    static const Inventory value = [] {
        ScanResult scan;
        // Zeta is listed before Alpha, so the name order expected of the brand and product
        // selections cannot come from the order of the scan.
        scan.plugins = {Bundle(systemVST3 + "Zeta.vst3").id("com.acme.zeta"),
                        Bundle(userVST3 + "Alpha.vst3").id("com.acme.alpha"),
                        Bundle(userAU + "Alpha.component").id("com.acme.alpha.au")};
        scan.legacyDisabled = {Bundle(systemVST3 + "Lead.vst3.disabled").id("com.beta.lead")};
        scan.unused = {Bundle(systemUnused + "Mid.vst3").id("com.acme.mid").state(BundleState::unused)};
        return Inventory::build(PluginRoot::standard(FileURL("/Users/ana"), FileURL("/")), std::move(scan),
                                text::LocalizedStandardOrder("en_US"));
    }();
    return value;
}

const BundleStateSet everyState{BundleState::active, BundleState::unused, BundleState::legacyDisabled};

// Returns the id of the catalog product holding the bundle at this path, or an empty string when
// no bundle matches.
std::string productOf(const std::string& path) {
    for (const auto& brand : inventory().catalog().brands) {
        for (const auto& product : brand.products) {
            for (const auto& record : product.bundles) {
                if (record.url.path() == path) {
                    return product.id;
                }
            }
        }
    }
    return {};
}

TEST(FileSelection, BrandsGiveTheirBundlesInCatalogOrder) {
    using FileSelection::filesOfBrands;
    // Names decide the order here, not folders: Mid lies in Unused yet stands between Alpha and
    // Zeta.
    EXPECT_THAT(pathsOf(filesOfBrands({"acme"}, PluginFormat::vst3, everyState, inventory())),
                ElementsAre(userVST3 + "Alpha.vst3", systemUnused + "Mid.vst3", systemVST3 + "Zeta.vst3"));
    EXPECT_THAT(pathsOf(filesOfBrands({"acme"}, std::nullopt, {BundleState::active}, inventory())),
                ElementsAre(userAU + "Alpha.component", userVST3 + "Alpha.vst3", systemVST3 + "Zeta.vst3"));
    // Beta is named first, but the result follows the catalog, so acme's Mid precedes beta's Lead.
    EXPECT_THAT(pathsOf(filesOfBrands({"beta", "acme"}, PluginFormat::vst3,
                                      {BundleState::legacyDisabled, BundleState::unused}, inventory())),
                ElementsAre(systemUnused + "Mid.vst3", systemVST3 + "Lead.vst3.disabled"));
    // An empty set of brands or states selects nothing; it does not mean "no restriction".
    EXPECT_THAT(filesOfBrands({}, std::nullopt, everyState, inventory()), IsEmpty());
    EXPECT_THAT(filesOfBrands({"nobody"}, std::nullopt, everyState, inventory()), IsEmpty());
    EXPECT_THAT(filesOfBrands({"acme"}, std::nullopt, {}, inventory()), IsEmpty());
}

TEST(FileSelection, AProductFilterListsWhatItKeptOut) {
    using FileSelection::filesOfProducts;
    const TextSet products{productOf(userVST3 + "Alpha.vst3"), productOf(systemVST3 + "Zeta.vst3")};
    // Two failed lookups would both give an empty id and merge into one element, which this stops
    // before the selections run.
    ASSERT_EQ(products.size(), 2U);

    // Files of the chosen products that pass the state set but have another format land in
    // hiddenByFilter, here the two VST3 bundles.
    const SelectionResult filtered = filesOfProducts(products, PluginFormat::au, everyState, inventory());
    EXPECT_THAT(pathsOf(filtered.files), ElementsAre(userAU + "Alpha.component"));
    EXPECT_THAT(pathsOf(filtered.hiddenByFilter),
                ElementsAre(userVST3 + "Alpha.vst3", systemVST3 + "Zeta.vst3"));
    EXPECT_EQ(filtered.filter, PluginFormat::au);

    const SelectionResult all = filesOfProducts(products, std::nullopt, everyState, inventory());
    EXPECT_THAT(pathsOf(all.files),
                ElementsAre(userAU + "Alpha.component", userVST3 + "Alpha.vst3", systemVST3 + "Zeta.vst3"));
    EXPECT_THAT(all.hiddenByFilter, IsEmpty());
    EXPECT_EQ(all.filter, std::nullopt);

    // A state that is not asked for puts a bundle in neither list.
    const SelectionResult none =
        filesOfProducts(products, PluginFormat::au, {BundleState::unused}, inventory());
    EXPECT_EQ(none, (SelectionResult{{}, {}, PluginFormat::au}));
    EXPECT_EQ(filesOfProducts({"acme|nothing"}, PluginFormat::au, everyState, inventory()),
              (SelectionResult{{}, {}, PluginFormat::au}));
}

TEST(FileSelection, AFormatListsPlugInsThenTurnedOffThenUnused) {
    // State groups come before names here: Mid is last, although the brand selection puts it ahead
    // of Zeta.
    EXPECT_THAT(pathsOf(FileSelection::filesOfFormat(PluginFormat::vst3, everyState, inventory())),
                ElementsAre(systemVST3 + "Zeta.vst3", userVST3 + "Alpha.vst3",
                            systemVST3 + "Lead.vst3.disabled", systemUnused + "Mid.vst3"));
    EXPECT_THAT(pathsOf(FileSelection::filesOfFormat(PluginFormat::au, {BundleState::unused}, inventory())),
                IsEmpty());
}

} // namespace
} // namespace td
