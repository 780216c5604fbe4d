/*
 * Checks how an inventory is summed up: bytes by format, kind and product, the status shown for a
 * product, and the kind derived from its component types. The tests write ScanResult records by
 * hand and pass them through `inventoryOf`, so grouping into products is done by the real
 * Inventory code. Sizes come from a map keyed by path, and the update state and successor are
 * passed in as plain arguments. Bundles with the same identifier end up in one product, which most
 * expectations build on.
 */
#include "Support/RecordFixtures.hpp"
#include "TDApp/Library/ProductStatus.hpp"
#include "TDApp/Library/StorageReport.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using testing::dataItem;

// The folders end in a slash so that a file name can be appended directly. They lie under the home
// folder and the root that `inventoryOf` passes to PluginRoot::standard.
const std::string userVST3 = "/Users/ana/Library/Audio/Plug-Ins/VST3/";
const std::string userAU = "/Users/ana/Library/Audio/Plug-Ins/Components/";
const std::string systemVST3 = "/Library/Audio/Plug-Ins/VST3/";
const std::string userUnused = "/Users/ana/Library/Audio/Plug-Ins/VST3 (Unused)/";

// The locale is fixed so that the order of names does not depend on the machine running the tests.
Inventory inventoryOf(ScanResult scan) {
    return Inventory::build(PluginRoot::standard(FileURL("/Users/ana"), FileURL("/")), std::move(scan),
                            text::LocalizedStandardOrder("en_US"));
}

// Returns a reference into the inventory, which therefore has to outlive it. An unknown name
// throws, so a typo in a test ends as a failure with that name.
const Product& productNamed(const Inventory& inventory, const std::string& name) {
    for (const Brand& brand : inventory.catalog().brands) {
        for (const Product& product : brand.products) {
            if (product.name == name) {
                return product;
            }
        }
    }
    throw std::runtime_error("no product " + name);
}

TEST(StorageReport, CountsEveryFileOnceAndGroupsThem) {
    ScanResult scan;
    scan.plugins = {
        Bundle(userAU + "Synth.component").id("com.acme.synth").components({{"aumu", "syn1", "Acme"}}),
        Bundle(userVST3 + "Synth.vst3").id("com.acme.synth"),
        Bundle(userAU + "Delay.component").id("com.acme.delay").components({{"aufx", "dly1", "Acme"}})};
    scan.unused = {Bundle(userUnused + "Verb.vst3").id("com.beta.verb").state(BundleState::unused)};
    scan.dataItems = {dataItem(userVST3 + "Synth Data", true), dataItem(userVST3 + "Stray.txt", false)};
    const Inventory inventory = inventoryOf(std::move(scan));
    // Verb.vst3 and Stray.txt are left out on purpose: a file without a size adds 0 bytes and is
    // counted as unknown.
    const SizeMap sizes{{userAU + "Synth.component", 100},
                        {userVST3 + "Synth.vst3", 300},
                        {userAU + "Delay.component", 400},
                        {userVST3 + "Synth Data", 50}};
    const StorageReport report(inventory, sizes);

    EXPECT_EQ(report.unknownSizeCount, 2U) << "Verb.vst3 and Stray.txt have no size";
    // 100 + 300 + 400 + 50.
    EXPECT_EQ(report.totalBytes, 850);
    // The one unused bundle has no known size, so it adds nothing here.
    EXPECT_EQ(report.unusedBytes, 0);
    // AU is 100 + 400. VST3 is 300 + 50, because the data folder counts towards the format of the
    // bundle that owns it.
    EXPECT_EQ(report.byFormat, (std::vector<StorageSlice<PluginFormat>>{{PluginFormat::au, 500, 2},
                                                                        {PluginFormat::vst3, 350, 2}}));
    ASSERT_EQ(report.products.size(), 3U);
    EXPECT_EQ(report.products[0].name, "Synth");
    EXPECT_EQ(report.products[0].bytes, 450) << "its two files and the data its VST3 owns";
    EXPECT_EQ(report.products[1].bytes, 400);
    EXPECT_EQ(report.products[2].bytes, 0);
    EXPECT_EQ(report.largest, report.products);
    ASSERT_EQ(report.byType.size(), 3U);
    // The owned data adds its 50 bytes but not a file: 100 + 300 + 50 bytes in two bundles. The
    // VST3 counts as an instrument through the Audio Unit of the same product.
    EXPECT_EQ(report.byType[0], (StorageSlice<PluginKind>{PluginKind::instrument, 450, 2}));
    EXPECT_EQ(report.byType[1], (StorageSlice<PluginKind>{PluginKind::effect, 400, 1}));
    EXPECT_EQ(report.byType[2].key, PluginKind::notKnown);
}

TEST(StorageReport, EqualSizesByTextValueAndTheFirstTwentyLargest) {
    ScanResult scan;
    // Gives P100 to P124, 25 VST3 files of 10 bytes each.
    for (int index = 0; index < 25; ++index) {
        const std::string name = fmt::format("P{}", 100 + index);
        scan.plugins.push_back(Bundle(userVST3 + name + ".vst3").id("com.acme." + name));
    }
    scan.plugins.push_back(Bundle(userAU + "Solo.component").id("com.zeta.solo"));
    SizeMap sizes;
    // Has to run before the scan is moved into `inventoryOf` below.
    for (const auto& record : scan.plugins) {
        sizes[record.url.path()] = 10;
    }
    // Replaces the 10 from the loop so that both formats tie: 25 × 10 = 250 for VST3 and 250 for
    // the single AU.
    sizes[userAU + "Solo.component"] = 250;
    const StorageReport report(inventoryOf(std::move(scan)), sizes);
    EXPECT_EQ(report.products.size(), 26U);
    EXPECT_EQ(report.largest.size(), 20U);
    ASSERT_EQ(report.byFormat.size(), 2U);
    EXPECT_EQ(report.byFormat[0].key, PluginFormat::au) << "equal bytes: \"AU\" before \"VST3\"";
}

TEST(ProductStatus, FirstMatchWins) {
    ScanResult scan;
    scan.plugins = {Bundle(systemVST3 + "Twice.vst3").id("com.acme.twice").version("1.0"),
                    Bundle(userVST3 + "Twice.vst3").id("com.acme.twice").version("1.0"),
                    Bundle(userVST3 + "Old.vst3").id("com.acme.old").archs({Arch::x86_64}),
                    Bundle(userAU + "Half.component").id("com.acme.half"),
                    Bundle(userVST3 + "Half.vst3").id("com.acme.half").archs({Arch::x86_64}),
                    Bundle(userVST3 + "Plain.vst3").id("com.acme.plain"),
                    Bundle(userAU + "Split.component").id("com.acme.split")};
    // Split has an active AU and an unused VST3, so it is partly in Unused; Gone has no active
    // file at all.
    scan.unused = {Bundle(userUnused + "Split.vst3").id("com.acme.split").state(BundleState::unused),
                   Bundle(userUnused + "Gone.vst3").id("com.acme.gone").state(BundleState::unused)};
    const Inventory inventory = inventoryOf(std::move(scan));
    using Simple = ProductStatus::Simple;
    const auto updated = std::optional(UpdateState::updateAvailable);
    const std::optional<std::string> successor("Plain");
    struct Case {
        const char* product;
        std::optional<UpdateState> update;
        std::optional<std::string> successor;
        ProductStatus expected;
    };
    // The inputs overlap to fix the order of the checks. Twice has an update and a successor but
    // reports the double installation, Old reports Intel-only before its update, and Plain reports
    // its update before its successor. The format list of IntelOnly is empty when the whole
    // product is affected and names VST3 for Half, whose AU is not Intel-only.
    const std::vector<Case> cases{
        {"Twice", updated, successor, {Simple::installedTwice}},
        {"Old", updated, std::nullopt, {ProductStatus::IntelOnly{}}},
        {"Old", std::nullopt, successor, {ProductStatus::SupersededIntelOnly{"Plain"}}},
        {"Half", std::nullopt, std::nullopt, {ProductStatus::IntelOnly{{PluginFormat::vst3}}}},
        {"Plain", updated, successor, {Simple::updateAvailable}},
        {"Plain", std::nullopt, successor, {ProductStatus::Superseded{"Plain"}}},
        {"Plain", UpdateState::upToDate, std::nullopt, {Simple::none}},
        {"Split", std::nullopt, std::nullopt, {Simple::partlyInUnused}},
        {"Gone", std::nullopt, std::nullopt, {Simple::inUnused}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductStatus::of(productNamed(inventory, c.product), inventory, c.update, c.successor),
                  c.expected)
            << c.product;
    }
}

TEST(PluginKind, TheComponentTypesOfAudioUnitsDecide) {
    struct Case {
        std::vector<std::string> types;
        PluginKind expected;
    };
    // An instrument type decides even when an effect type is listed before it. A type without a
    // kind of its own and an empty list both give notKnown.
    const std::vector<Case> cases{{{"aufx", "aumu"}, PluginKind::instrument},
                                  {{"aumf"}, PluginKind::effect},
                                  {{"aumi"}, PluginKind::midi},
                                  {{"augn"}, PluginKind::notKnown},
                                  {{}, PluginKind::notKnown}};
    for (const auto& c : cases) {
        std::vector<AUComponentID> components;
        for (const auto& type : c.types) {
            // Subtype and manufacturer are the same throughout, so the type alone can make the
            // difference.
            components.push_back({type, "sub1", "Acme"});
        }
        ScanResult scan;
        scan.plugins = {Bundle(userAU + "Unit.component").id("com.acme.unit").components(components)};
        const Inventory inventory = inventoryOf(std::move(scan));
        EXPECT_EQ(pluginKindOf(productNamed(inventory, "Unit")), c.expected) << c.types.size();
    }
}

} // namespace
} // namespace td
