/*
 * Runs the demo path end to end: a sandbox environment is made in a temporary folder, seeded, and
 * read back through the same feed client, application locator and report builder. The inventory is
 * empty, so the report has only application rows to judge. The expected names and states depend on
 * the seeded demo data and must change with it.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Demo/DemoFeed.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Updates/FeedClient.hpp"
#include "TDApp/Updates/InstalledApps.hpp"
#include "TDApp/Updates/UpdateReport.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// The sandbox's demo list, read through the client, finds the demo's fake application bundles
// through the sandbox's locator, and the report judges them.
TEST(SandboxUpdates, DemoApplicationsAreFoundAndJudged) {
    const testing::TemporaryFolder base;
    const AppEnvironment environment = AppEnvironment::sandbox(base.url());
    const Inventory inventory = Inventory::build({});
    // Seeding has to come first, because the client below is asked just for its cached list and
    // the locator needs the bundles on disk.
    UpdatesDemo::seed(environment, inventory, std::chrono::system_clock::now());
    const FeedClient client(environment.feedURL, environment.feedPublicKey, environment.feedCache,
                            environment.fetcher);
    const auto feed = client.cached();
    ASSERT_TRUE(feed.has_value());

    const auto apps = InstalledApps::find(feed->appsCatalog, *environment.appLocator);
    const auto report = UpdateReport::build(inventory.catalog(), apps, feed, {}, {});
    std::vector<std::pair<std::string, UpdateState>> rows;
    for (const auto& row : report.apps) {
        rows.emplace_back(row.name, row.state);
    }
    // The names stand in byte order, so the one starting with a lowercase letter comes last.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, UpdateState>>{
                        {"Ableton Live 12", UpdateState::upToDate},
                        {"Dante Controller", UpdateState::upToDate},
                        {"Dolby Atmos Renderer", UpdateState::updateAvailable},
                        {"Native Access", UpdateState::updateAvailable},
                        {"Pro Tools", UpdateState::updateAvailable},
                        {"REAPER", UpdateState::updateAvailable},
                        {"iLok License Manager", UpdateState::updateAvailable},
                    }));
    // Fatal on purpose: the comparison above does not stop the test, and the indexes below need
    // all seven rows.
    ASSERT_EQ(report.apps.size(), 7U);
    EXPECT_EQ(report.apps[5].path, (base / "home/Applications/REAPER.app").path());
    EXPECT_TRUE(report.apps[5].latest && report.apps[5].latest->installer);
    // Row 4 has an update but no installer, so an available update does not imply a download the
    // application can offer.
    EXPECT_FALSE(report.apps[4].latest && report.apps[4].latest->installer);
}

} // namespace
} // namespace td
