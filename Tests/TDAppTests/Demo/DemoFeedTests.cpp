/*
 * Seeds the demo's update list into a temporary folder, then reads it back the way a client would.
 * Each test fills a DemoSandbox with plug-in bundles, builds an inventory from them, lets
 * UpdatesDemo::seed write the signed list and the fake applications, and opens the list with the
 * demo public key. Plug-ins therefore have to be added before the inventory is taken, and the
 * inventory before the seeding. The checks cover the version bumping, the vendors and releases
 * chosen for a given inventory, the application bundles on disk, the key that opens the list, and
 * what is left behind when writing fails.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Demo/DemoFeed.hpp"
#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDApp/Updates/InstalledApps.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDCoreTests/BundleFixtures.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDUpdates/VersionList/FeedError.hpp"
#include "TDUpdates/VersionList/FeedKey.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;

// A fixed time, so that the times in the list can be compared exactly: now itself for a check made
// at seeding, now - 48 hours for the last good one.
const Date now = sys_days(year(2026) / May / 4) + hours(9);

/// A sandbox folder whose home holds VST3 plug-ins.
class DemoSandbox {
public:
    // The bundle goes where the inventory looks for it, under home in the standard plug-in roots.
    // A plug-in added after inventory() is missing from the inventory already returned.
    void addPlugin(const std::string& name, const std::string& identifier, const std::string& version) {
        testing::writeBundle(
            folder, "home/Library/Audio/Plug-Ins/VST3/" + name + ".vst3",
            propertyList::toXML(PlistValue(testing::infoDictionary("Plugin", identifier, version))), "Plugin",
            testing::thinMachO(testing::cpuARM64));
    }
    Inventory inventory() const {
        return Inventory::build(PluginRoot::standard(folder / "home", folder / "system"));
    }
    FileURL feedCache() const { return folder / "feed.json"; }
    Feed openedList() const {
        const auto envelope = fileSystem::readFile(feedCache().path(), 10'000'000);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a Feed. If the file is missing, empty bytes go on to
        // open().
        EXPECT_TRUE(envelope.has_value());
        return FeedSigning::open(bytesOf(envelope.value_or("")), UpdatesDemo::publicKey());
    }

    testing::TemporaryFolder folder;
};

// Gives every release a comparable string; "none" stands for a release without an installer, so
// the optional is not dereferenced.
std::string installerPath(const FeedRelease& release) {
    return release.installer ? release.installer->url.text() : "none";
}

// Only the last run of digits counts up, and it keeps its leading zeros: "1.09" gives "1.10" and
// "007" gives "008", while "099" fills its width and becomes "100". Text without trailing digits
// gets ".1" added. So does a run that cannot count up in a signed 64-bit number:
// 9223372036854775807 is the largest one, and adding 1 would overflow.
TEST(DemoFeed, BumpCountsUpTheTrailingDigits) {
    const struct {
        const char* version;
        const char* next;
    } cases[] = {
        {"2.9", "2.10"},
        {"1.2.9", "1.2.10"},
        {"1.09", "1.10"},
        {"007", "008"},
        {"099", "100"},
        {"1.0b", "1.0b.1"},
        {"", ".1"},
        {"v2", "v3"},
        {"9223372036854775807", "9223372036854775807.1"},
        {"1.99999999999999999999", "1.99999999999999999999.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdatesDemo::bump(c.version), c.next) << c.version;
    }
}

TEST(DemoFeed, PlanVendorsGetUpdatesInNameOrderAndTheDemoInstallers) {
    DemoSandbox sandbox;
    // Added in reverse name order, so the name order expected below cannot come from the order in
    // which the bundles were written.
    sandbox.addPlugin("FabFilter Saturn 2", "com.fabfilter.Saturn.2", "1.0b");
    sandbox.addPlugin("FabFilter Pro-Q 3", "com.fabfilter.Pro-Q.3", "3.21");
    sandbox.addPlugin("FabFilter Pro-C 2", "com.fabfilter.Pro-C.2", "2.9");
    sandbox.addPlugin("soothe2", "com.oeksound.soothe2", "1.4.1");
    sandbox.addPlugin("Acme Thing", "com.acme.thing", "1.0");
    const Inventory inventory = sandbox.inventory();
    UpdatesDemo::seed(sandbox.feedCache(), inventory, now);
    const Feed feed = sandbox.openedList();

    EXPECT_EQ(feed.format, 1);
    EXPECT_EQ(feed.generatedAt, now);
    ASSERT_TRUE(feed.vendors.contains("fabfilter"));
    const FeedVendor& fabfilter = feed.vendors.at("fabfilter");
    EXPECT_EQ(fabfilter.name, "FabFilter");
    EXPECT_EQ(fabfilter.domains, std::vector<std::string>{"fabfilter.com"});
    // A vendor whose latest check failed: checkedAt is the time of the failed try, lastOK the one
    // two days before. Its releases carry the older time too, since they stem from the last check
    // that worked.
    EXPECT_EQ(fabfilter.failure, SourceError::unreachable("fabfilter.com"));
    EXPECT_EQ(fabfilter.lastOK, now - hours(48));
    EXPECT_EQ(fabfilter.checkedAt, now);
    EXPECT_EQ(fabfilter.teamIDs, UpdatesDemo::teamIDs().at("fabfilter"));
    // The plug-in of this vendor is installed, but the vendor is not in the demo's plan, so the
    // list says nothing about it.
    EXPECT_FALSE(feed.vendors.contains("acme"));

    // By name: Pro-C 2, Pro-Q 3, Saturn 2; the first two get a newer version, the third is listed with its
    // installed version (the display form of "1.0b").
    std::vector<std::pair<std::string, std::string>> fabfilterReleases;
    for (const auto& [id, release] : feed.products) {
        // Product ids begin with the vendor key and a bar. Matching the bar as well keeps out a
        // vendor whose key merely starts with the same letters.
        if (id.starts_with("fabfilter|")) {
            fabfilterReleases.emplace_back(release.version, installerPath(release));
            EXPECT_EQ(release.checkedAt, now - hours(48)) << id;
            EXPECT_EQ(release.notes, std::nullopt) << id;
            EXPECT_EQ(release.download->text(), "https://www.fabfilter.com/download") << id;
        }
    }
    // The order of the products follows their ids, so the pairs are sorted by version text to get
    // a fixed order for the comparison.
    std::sort(fabfilterReleases.begin(), fabfilterReleases.end());
    // The file name is the product name in lower case without spaces and hyphens, then the digits
    // of the version: 2.10 adds "210" and 1.0 adds "10". The folder in the address, demo-ok or
    // demo-fail, differs between the releases.
    EXPECT_EQ(fabfilterReleases, (std::vector<std::pair<std::string, std::string>>{
                                     {"1.0", "https://dl.fabfilter.com/demo-ok/fabfiltersaturn210.dmg"},
                                     {"2.10", "https://dl.fabfilter.com/demo-ok/fabfilterproc2210.dmg"},
                                     {"3.22", "https://dl.fabfilter.com/demo-fail/fabfilterproq3322.dmg"},
                                 }));
    for (const auto& [id, release] : feed.products) {
        if (release.installer) {
            // The size is derived from the file name alone, so the list and any other code that
            // calls size() with that name agree on it.
            EXPECT_EQ(release.installer->size, UpdatesDemo::size(release.installer->fileName)) << id;
        }
    }

    // A vendor found by the AI search: notes links, no installers, its last check two days old.
    const auto soothe = std::find_if(feed.products.begin(), feed.products.end(),
                                     [](const auto& entry) { return entry.first.starts_with("oeksound|"); });
    // Has to stop the test here, as the lines below dereference the iterator.
    ASSERT_NE(soothe, feed.products.end());
    // The installed 1.4.1 bumped once.
    EXPECT_EQ(soothe->second.version, "1.4.2");
    EXPECT_EQ(soothe->second.source, FeedSource::claude);
    EXPECT_EQ(soothe->second.notes->text(), "https://www.oeksound.com/changelog");
    EXPECT_EQ(soothe->second.installer, std::nullopt);

    // Three products of the first vendor and one of the second; the product outside the plan adds
    // none.
    EXPECT_EQ(feed.catalogProducts.size(), 4U);
    EXPECT_TRUE(std::is_sorted(feed.catalogProducts.begin(), feed.catalogProducts.end()));
}

// The applications do not depend on the inventory: with no plug-in from the plan there are no
// products, yet all seven applications and their seven vendors are listed.
TEST(DemoFeed, WithoutPlanVendorsOnlyTheApplicationsAndTheirFakeBundles) {
    DemoSandbox sandbox;
    sandbox.addPlugin("Acme Thing", "com.acme.thing", "1.0");
    UpdatesDemo::seed(sandbox.feedCache(), sandbox.inventory(), now);
    const Feed feed = sandbox.openedList();

    EXPECT_TRUE(feed.products.empty());
    EXPECT_TRUE(feed.catalogProducts.empty());
    EXPECT_EQ(feed.vendors.size(), 7U);
    EXPECT_EQ(feed.apps.size(), 7U);
    EXPECT_EQ(feed.appsCatalog.size(), 7U);
    EXPECT_EQ(feed.appsCatalog.at("live12").major, 12);
    EXPECT_EQ(installerPath(feed.apps.at("reaper")), "https://dl.cockos.com/demo-slow/reaper783.dmg");
    EXPECT_EQ(feed.apps.at("reaper").installer->size, UpdatesDemo::size("reaper783.dmg"));
    EXPECT_EQ(feed.apps.at("dantecontroller").version, "4.18.0.11");
    // An application may be listed without an installer; its download page below is still
    // required.
    EXPECT_EQ(installerPath(feed.apps.at("protools")), "none");
    for (const auto& [key, release] : feed.apps) {
        const auto host = release.download->host();
        const auto& domain = feed.vendors.at(feed.appsCatalog.at(key).vendorKey).domains.front();
        // The dot in front of the domain matters: for "maker.com", a bare suffix check would also
        // accept "notmaker.com", while ".maker.com" accepts just real subdomains.
        EXPECT_TRUE(host == domain || host.ends_with("." + domain)) << key << ": " << host;
        EXPECT_EQ(release.download->scheme(), "https") << key;
    }

    // The seeding puts the fake bundles in home/Applications beside the list file, so the path of
    // the feed cache decides where they go.
    const auto plist = fileSystem::readFile(
        (sandbox.folder / "home/Applications/Ableton Live 12.app/Contents/Info.plist").path(), 100'000);
    ASSERT_TRUE(plist.has_value());
    const auto info = propertyList::parse(*plist);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info->find("CFBundleIdentifier")->string(), "com.ableton.live");
    // The bundle holds the raw version text with its bracketed build part.
    EXPECT_EQ(*info->find("CFBundleShortVersionString")->string(), "12.2.7 (2025-11-03_828a8aa814)");
}

// Uses the seed overload that takes an environment, and the environment's own key and locator, so
// it checks that the sandbox's parts fit together: the list it is given opens with its
// feedPublicKey, and the catalog in that list finds the bundles in its applications folder.
TEST(DemoFeed, TheSandboxOpensTheDemoListAndTheStandardKeyDoesNot) {
    DemoSandbox sandbox;
    const AppEnvironment environment = AppEnvironment::sandbox(sandbox.folder.url());
    UpdatesDemo::seed(environment, sandbox.inventory(), now);
    const auto envelope = fileSystem::readFile(environment.feedCache.path(), 10'000'000);
    ASSERT_TRUE(envelope.has_value());
    const Feed feed = FeedSigning::open(bytesOf(*envelope), environment.feedPublicKey);
    EXPECT_EQ(feed.apps.size(), 7U);

    // The sandbox's application finder sees every fake bundle with its version.
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& app : InstalledApps::find(feed.appsCatalog, *environment.appLocator)) {
        found.emplace_back(app.key, app.rawVersion);
    }
    // The order in which applications are found is not part of the expectation.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"atmosrenderer", "5.1.0 release"},
                         {"dantecontroller", "4.18.0.11"},
                         {"ilok-license-manager", "6.0.1 GM (b6847, f802503d)"},
                         {"live12", "12.2.7 (2025-11-03_828a8aa814)"},
                         {"nativeaccess", "3.26.0"},
                         {"protools", "25.12.1.133"},
                         {"reaper", "7.82.0_3385784u"},
                     }));
    // EXPECT_THROW would check the type alone; catching the error lets the test tell a bad
    // signature from any other FeedError.
    try {
        (void)FeedSigning::open(bytesOf(*envelope), FeedKey::publicKey());
        ADD_FAILURE() << "the standard key opened the demo list";
    } catch (const FeedError& error) {
        EXPECT_EQ(error, FeedError::badSignature());
    }
}

TEST(DemoFeed, FailuresAreThrownAndWhatWasWrittenBeforeStays) {
    DemoSandbox sandbox;
    // The applications folder cannot be made under a file.
    sandbox.folder.writeFile("blocked", "a file where a folder would be");
    EXPECT_THROW(UpdatesDemo::seed(sandbox.folder / "blocked/feed.json", sandbox.inventory(), now),
                 std::filesystem::filesystem_error);

    // The cache path is taken by a folder: the bundles are written, the list is not.
    sandbox.folder.makeFolder("feed.json/inside");
    EXPECT_THROW(UpdatesDemo::seed(sandbox.feedCache(), sandbox.inventory(), now),
                 std::filesystem::filesystem_error);
    // Shows the order of the steps: the bundles come first, so a failure at the list leaves them
    // in place. Nothing is rolled back.
    EXPECT_TRUE(fileSystem::isDirectory((sandbox.folder / "home/Applications/REAPER.app/Contents").path()));
    // The folder in the way is not replaced or emptied by the failed write.
    EXPECT_TRUE(fileSystem::isDirectory((sandbox.folder / "feed.json/inside").path()));
}

} // namespace
} // namespace td
