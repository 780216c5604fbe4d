/*
 * Checks which rows of an update report lead to an installer request and what such a request
 * carries. Most cases build report rows by hand and pass them to UpdatesModel::installerRequests,
 * which needs no model object and returns the requests keyed by ID. The last test runs a whole
 * refresh instead, with a locator that records which bundle identifiers it is asked for.
 */
#include "UpdatesModelHarness.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace fixtures;
using testing::ModelWorld;

// A 2.0 release whose installer differs only in its file name, so the name tells which row a
// request came from.
LatestRelease withInstaller(const std::string& fileName) {
    return LatestRelease{
        "2.0", Version({2}), {}, {}, FeedSource::adapter, day(18), installerOn("acme.example", fileName)};
}

// The ID doubles as the display name, and the same release is used as the latest and the found
// one.
ProductUpdate productRow(const std::string& id, UpdateState state, std::optional<LatestRelease> latest,
                         const std::string& vendorKey = "acme") {
    return ProductUpdate{.productID = id,
                         .vendorKey = vendorKey,
                         .name = id,
                         .installedDisplay = "1.0",
                         .formats = {},
                         .latest = latest,
                         .found = latest,
                         .state = state};
}

// The key is given without a prefix; the request made from the row has the ID "app|" plus that
// key.
AppUpdate appRow(const std::string& key, const std::string& path, UpdateState state,
                 std::optional<LatestRelease> latest) {
    return AppUpdate{.key = key,
                     .vendorKey = "acme",
                     .name = key,
                     .kind = AppKind::daw,
                     .path = path,
                     .installedDisplay = "1.0",
                     .latest = latest,
                     .found = latest,
                     .state = state,
                     .supersededBy = {}};
}

/// The request IDs with the installer's file name.
std::vector<std::string> offered(const UpdateReport& report) {
    std::vector<std::string> ids;
    for (const auto& [id, request] : UpdatesModel::installerRequests(report)) {
        // The key of the map and the ID inside the request must agree.
        EXPECT_EQ(id, request.id);
        ids.push_back(id + " " + request.installer.fileName);
    }
    return ids;
}

// The first row of an ID settles the matter: if it is up to date, a later available row offers
// nothing. Products are taken before applications, so an up-to-date product "app|live" also blocks
// the application "live", whose request would have the same ID. Skipped rows offer nothing.
TEST(InstallerRequests, TheFirstRowOfAProductOrApplicationDecides) {
    const auto available = UpdateState::updateAvailable;
    const auto upToDate = UpdateState::upToDate;
    const struct {
        std::string name;
        std::vector<ProductUpdate> products;
        std::vector<AppUpdate> apps;
        // Pairs of request ID and file name as offered() builds them; empty means that no request
        // may be made.
        std::vector<std::string> offered;
    } cases[] = {
        {"one available product",
         {productRow("acme|p", available, withInstaller("P.dmg"))},
         {},
         {"acme|p P.dmg"}},
        {"first product row up to date",
         {productRow("acme|p", upToDate, withInstaller("A.dmg")),
          productRow("acme|p", available, withInstaller("B.dmg"))},
         {},
         {}},
        {"first of two available rows",
         {productRow("acme|p", available, withInstaller("A.dmg")),
          productRow("acme|p", available, withInstaller("B.dmg"))},
         {},
         {"acme|p A.dmg"}},
        {"vendor not in the report",
         {productRow("zeta|p", available, withInstaller("Z.dmg"), "zeta")},
         {},
         {}},
        {"skipped", {productRow("acme|p", UpdateState::skipped, withInstaller("A.dmg"))}, {}, {}},
        {"first copy of an application",
         {},
         {appRow("live", "/A/Live.app", upToDate, withInstaller("L1.dmg")),
          appRow("live", "/B/Live.app", available, withInstaller("L2.dmg"))},
         {}},
        {"available application",
         {},
         {appRow("live", "/A/Live.app", available, withInstaller("L1.dmg")),
          appRow("live", "/B/Live.app", upToDate, withInstaller("L2.dmg"))},
         {"app|live L1.dmg"}},
        {"a product of the same ID wins",
         {productRow("app|live", upToDate, withInstaller("P.dmg"))},
         {appRow("live", "/A/Live.app", available, withInstaller("L.dmg"))},
         {}},
    };
    for (const auto& c : cases) {
        UpdateReport report;
        report.products = c.products;
        report.apps = c.apps;
        // Only acme is known to each report, so the row of the vendor "zeta" finds no status and
        // gives no request.
        report.vendors["acme"] = VendorUpdateStatus::from("acme", vendor("acme.example", {"T"}));
        EXPECT_EQ(offered(report), c.offered) << c.name;
    }

    // An available update whose release has no installer cannot be requested.
    UpdateReport bare;
    bare.products = {
        productRow("acme|p", available, LatestRelease{"2.0", Version({2}), {}, {}, {}, day(18), {}})};
    bare.vendors["acme"] = VendorUpdateStatus::from("acme", vendor("acme.example", {"T"}));
    EXPECT_TRUE(offered(bare).empty());
}

TEST(InstallerRequests, ARequestCarriesTheVendorsHosts) {
    UpdateReport report;
    report.products = {productRow("acme|p", UpdateState::updateAvailable, withInstaller("P.dmg"))};
    FeedVendor acme = vendor("acme.example", {"T"});
    // The vendor's own domains and its extra installer domains reach the request as two separate
    // lists, acme.example in the first and cdn.example in the second.
    acme.installerDomains = {"cdn.example"};
    report.vendors["acme"] = VendorUpdateStatus::from("acme", acme);
    const auto requests = UpdatesModel::installerRequests(report);
    // Checked first because at() below throws when the ID is missing.
    ASSERT_EQ(requests.size(), 1U);
    // The second "acme|p" is the name, which productRow sets to the ID.
    EXPECT_EQ(requests.at("acme|p"), (DownloadRequest{"acme|p",
                                                      "acme|p",
                                                      installerOn("acme.example", "P.dmg"),
                                                      "acme",
                                                      {"acme.example"},
                                                      {"cdn.example"}}));
}

/// Keeps the bundle identifiers it was asked for.
class AskedLocator final : public AppLocator {
public:
    // Reports no application for any identifier. The lock lets calls from other threads be
    // recorded, and repeated questions are kept in the order they came.
    std::vector<FileURL> urls(const std::string& bundleID) const override {
        const std::lock_guard lock(mutex_);
        asked_.push_back(bundleID);
        return {};
    }
    // Returns a copy made under the lock, so the caller can read it while further questions
    // arrive.
    std::vector<std::string> asked() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::string> asked_;
};

// The licence manager is looked up by its own bundle identifier only if the feed lists it and has
// no applications catalog. With a catalog, just the catalog's identifiers are asked for, here that
// of REAPER, even though the manager is listed. With neither, nothing is asked.
TEST(InstallerRequests, TheLicenceManagerIsLookedUpWithoutAnApplicationsCatalog) {
    const struct {
        std::string name;
        bool listsManager;
        bool hasCatalog;
        std::vector<std::string> asked;
    } cases[] = {
        {"manager listed, no catalog", true, false, {"com.paceap.eden.iLokLicenseManager"}},
        {"manager listed, with a catalog", true, true, {"com.cockos.reaper"}},
        {"nothing listed", false, false, {}},
    };
    for (const auto& c : cases) {
        // A new world and locator for each case keep cached feeds and recorded questions from
        // carrying over.
        ModelWorld world;
        const auto locator = std::make_shared<AskedLocator>();
        // Set before the model is built from the environment; the test keeps its own pointer to
        // read the record afterwards.
        world.locator = locator;
        Feed feed = emptyFeed();
        if (c.listsManager) {
            feed.apps[std::string(UpdateReport::iLokAppID)] = release("5.9", "ilok.example");
        }
        if (c.hasCatalog) {
            feed.appsCatalog["reaper"] =
                FeedApp{"cockos", "REAPER", AppKind::daw, {"com.cockos.reaper"}, std::nullopt};
        }
        world.cache(feed);
        UpdatesModel model(world.environment());
        // The refresh has to finish before the recorded identifiers are compared.
        testing::await(model.refresh(Inventory({}, ScanResult{}, Catalog{}, {})));
        EXPECT_EQ(locator->asked(), c.asked) << c.name;
    }
}

} // namespace
} // namespace td
