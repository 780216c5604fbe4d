// The brand page in the application, run as a process under a virtual display on sample
// sandboxes: all plug-ins, one brand from "--page", a format filter with a search, and the Trash
// sheets of the demo scenarios, each read from the snapshot's description of the windows.

#include "TDCore/Catalog/Inventory.hpp"
#include "TandrelTests/Shell/ShellSandbox.hpp"
#include "TandrelTests/Support/AppSnapshot.hpp"

#include <gtest/gtest.h>
#include <string>

namespace td {
namespace {

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!testing::canRunApplication()) {                                                                     \
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";           \
    }

/// The sandbox's plug-ins as the application's first scan finds them.
Inventory scanned(const std::string& sandbox) {
    return Inventory::build(PluginRoot::standard(FileURL(sandbox + "/home"), FileURL(sandbox + "/system")));
}

/// The rows of the product table, each the texts of its six columns.
std::vector<nlohmann::json> tableRows(const testing::AppSnapshot& run) {
    const auto views = run.widgets("product-table-view");
    if (views.empty()) {
        return {};
    }
    const auto& rows = views.front()["rows"];
    return {rows.begin(), rows.end()};
}

TEST(BrandPageSnapshot, AllPlugins) {
    SKIP_WITHOUT_DISPLAY();
    const auto sandbox = testing::sampleSandbox("brand-all");
    ASSERT_FALSE(sandbox.empty());
    const Inventory inventory = scanned(sandbox);
    const auto run = testing::runApplication("brand-all", {"--sandbox", sandbox});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_FALSE(run.widgets("page-brand").empty());
    EXPECT_EQ(run.text("brand-title"), "All plugins");
    EXPECT_EQ(run.text("brand-export-menu"), "Export Plugin List");
    EXPECT_TRUE(run.text("brand-summary").ends_with(" files") ||
                run.text("brand-summary").find(" files · ") != std::string::npos)
        << run.text("brand-summary");
    std::size_t products = 0;
    for (const Brand& brand : inventory.catalog().brands) {
        products += brand.products.size();
    }
    EXPECT_EQ(tableRows(run).size(), products);
    EXPECT_EQ(tableRows(run).front()["texts"][0], inventory.catalog().brands.front().products.front().name);
    EXPECT_EQ(run.text("product-selected-count"), "");
}

TEST(BrandPageSnapshot, OneBrandFromThePageOption) {
    SKIP_WITHOUT_DISPLAY();
    const auto sandbox = testing::sampleSandbox("brand-one");
    ASSERT_FALSE(sandbox.empty());
    const Brand brand = scanned(sandbox).catalog().brands.front();
    const auto run =
        testing::runApplication("brand-one", {"--sandbox", sandbox, "--page", "brand:" + brand.id});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.text("brand-title"), brand.name);
    EXPECT_TRUE(run.widgets("brand-export-menu").empty());
    EXPECT_EQ(run.text("brand-formats-label"), "Formats");
    EXPECT_FALSE(run.widgets("brand-format-row").empty());
    const auto rows = tableRows(run);
    ASSERT_EQ(rows.size(), brand.products.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(rows[index]["texts"][0], brand.products[index].name);
        EXPECT_EQ(rows[index]["texts"][1], "") << "no Brand column for one brand";
    }
}

TEST(BrandPageSnapshot, FormatFilterAndSearch) {
    SKIP_WITHOUT_DISPLAY();
    const auto sandbox = testing::sampleSandbox("brand-vst3-search");
    ASSERT_FALSE(sandbox.empty());
    const Inventory inventory = scanned(sandbox);
    // A product with a VST3 file, searched by its name.
    std::string name;
    for (const Brand& brand : inventory.catalog().brands) {
        for (const Product& product : brand.products) {
            if (name.empty() && product.formats().contains(PluginFormat::vst3)) {
                name = product.name;
            }
        }
    }
    ASSERT_FALSE(name.empty());
    const auto run = testing::runApplication("brand-vst3-search",
                                             {"--sandbox", sandbox, "--format", "VST3", "--search", name});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto rows = tableRows(run);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        EXPECT_EQ(row["depth"], 0);
        EXPECT_NE(row["texts"][2].get<std::string>().find("VST3"), std::string::npos) << row.dump();
    }
    EXPECT_EQ(rows.front()["texts"][0], name);

    const auto nothing =
        testing::runApplication("brand-no-match", {"--sandbox", sandbox, "--search", "zzqqzz"});
    ASSERT_EQ(nothing.exitStatus, 0) << nothing.output;
    EXPECT_TRUE(tableRows(nothing).empty());
    EXPECT_TRUE(nothing.showsText("No plugins match “zzqqzz”")) << nothing.output;
}

TEST(BrandPageSnapshot, TrashSheetsOfTheDemoScenarios) {
    SKIP_WITHOUT_DISPLAY();
    for (const std::string scenario : {"trash-plugin", "trash-brand"}) {
        // The demo version list has an update for the FabFilter product.
        const auto sandbox = testing::sampleSandbox(scenario);
        ASSERT_FALSE(sandbox.empty());
        testing::addProQ(FileURL(sandbox));
        const auto run = testing::runApplication(scenario, {"--sandbox", sandbox, "--demo", scenario});
        ASSERT_EQ(run.exitStatus, 0) << scenario << run.output;
        ASSERT_NE(run.window("confirm-sheet"), nullptr) << scenario;
        EXPECT_TRUE(run.text("confirm-title").starts_with("Move ")) << run.text("confirm-title");
        EXPECT_TRUE(run.text("confirm-title").ends_with(" to Trash?")) << run.text("confirm-title");
        // Behind the sheet, the page counts the updates the scenario seeded.
        EXPECT_TRUE(run.text("brand-summary-updates").starts_with(" · ")) << scenario;
    }
}

} // namespace
} // namespace td
