/*
 * Pins down how installed products and applications are judged against a version list. Most tests
 * run a table of cases, each building a small catalog and feed, passing them with hand-set and
 * skipped versions to `UpdateReport::build`, and comparing states and releases. In a row, `found`
 * is what the list offers and `latest` is what the state is decided by, which a hand-set version
 * can replace. The last tests take finished rows and check how they are grouped and sorted for
 * display.
 */
#include "ReportFixtures.hpp"
#include "TDApp/Updates/AppGroup.hpp"
#include "TDApp/Updates/BrandGroups.hpp"
#include "TDApp/Updates/UpdateReport.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace fixtures;

// Shared by vendors, releases and installers, so their hosts match unless a case chooses another
// domain.
const std::string domain = "acme.example";

// Reduces a release to its version text, with an empty result for no release, so it compares
// directly with a table column.
std::optional<std::string> rawOf(const std::optional<LatestRelease>& release) {
    return release ? std::optional(release->rawVersion) : std::nullopt;
}

// Walks through the decision for one product. An unreadable installed version is reported before
// anything is compared, then a missing release, then whether the release is newer, and last
// whether that newer version was skipped.
TEST(UpdateReport, StateOfAProductRow) {
    const struct {
        std::string name;
        std::optional<std::string> installed;
        // Two-digit and four-digit years match up: against installed "2024.1", "24.2" counts as
        // 2024.2 and is newer, and "2024.1" equals installed "24.1". Surrounding blanks are
        // trimmed, but "1.1 beta" is rejected and leaves the product without a release.
        std::optional<std::string> listed;
        // A readable hand-set version replaces the listed one in both directions: "2.0" hides a
        // listed 2.1, "3.0" goes beyond it, and it works with no listed release. "soon" cannot be
        // read, so the listed 2.1 decides.
        std::optional<std::string> manual;
        // Matched by value, not by text: "1.5" skips "1.5.0" and "3" skips a hand-set "3.0". It
        // covers that one version, so "1.4" does not hide 1.5, and unreadable text has no effect.
        // An installed 1.5 stays `upToDate` although 1.5 is skipped.
        std::optional<std::string> skipped;
        UpdateState state;
        // Filled even when the state cannot be decided: with "beta" installed, the row still
        // carries the hand-set 3.0.
        std::optional<std::string> latest;
        // Keeps the listed release when a hand-set one decides, as with 2.1 found while 2.0 is the
        // latest.
        std::optional<std::string> found;
    } cases[] = {
        {"newer release", "1.0", "1.1", {}, {}, UpdateState::updateAvailable, "1.1", "1.1"},
        {"same release", "1.1.0", "1.1", {}, {}, UpdateState::upToDate, "1.1", "1.1"},
        {"older release", "1.2", "1.1", {}, {}, UpdateState::upToDate, "1.1", "1.1"},
        {"three components compared",
         "1.2.3",
         "1.2.3.1",
         {},
         {},
         UpdateState::upToDate,
         "1.2.3.1",
         "1.2.3.1"},
        {"four when both have four",
         "1.2.3.4",
         "1.2.3.5",
         {},
         {},
         UpdateState::updateAvailable,
         "1.2.3.5",
         "1.2.3.5"},
        {"release's two digits as a year",
         "2024.1",
         "24.2",
         {},
         {},
         UpdateState::updateAvailable,
         "24.2",
         "24.2"},
        {"release's year as two digits", "24.1", "2024.1", {}, {}, UpdateState::upToDate, "2024.1", "2024.1"},
        {"skipped that very version", "1.0", "1.5.0", {}, "1.5", UpdateState::skipped, "1.5.0", "1.5.0"},
        {"skipped an older version", "1.0", "1.5", {}, "1.4", UpdateState::updateAvailable, "1.5", "1.5"},
        {"skipped but not newer", "1.5", "1.5", {}, "1.5", UpdateState::upToDate, "1.5", "1.5"},
        {"skipped text unreadable", "1.0", "1.5", {}, "later", UpdateState::updateAvailable, "1.5", "1.5"},
        {"hand-set decides", "2.0", "2.1", "2.0", {}, UpdateState::upToDate, "2.0", "2.1"},
        {"hand-set newer", "2.0", "2.1", "3.0", "3", UpdateState::skipped, "3.0", "2.1"},
        {"hand-set unreadable", "2.0", "2.1", "soon", {}, UpdateState::updateAvailable, "2.1", "2.1"},
        {"hand-set without a release", "1.0", {}, "2.0", {}, UpdateState::updateAvailable, "2.0", {}},
        {"installed unreadable", "beta", "2.1", "3.0", {}, UpdateState::noInstalledVersion, "3.0", "2.1"},
        {"installed missing", {}, "2.1", {}, {}, UpdateState::noInstalledVersion, "2.1", "2.1"},
        {"no release", "1.0", {}, {}, {}, UpdateState::notFound, {}, {}},
        {"release rejected", "1.0", "1.1 beta", {}, {}, UpdateState::notFound, {}, {}},
        {"release trimmed", "1.0", " 1.1\t", {}, {}, UpdateState::updateAvailable, "1.1", "1.1"},
    };
    for (const auto& c : cases) {
        const Catalog catalog{{brand("acme", {product("acme", "p", c.installed)})}, {}, {}};
        Feed feed = emptyFeed();
        feed.vendors["acme"] = vendor(domain);
        // Marks the product as covered by the list, so a case without a usable release ends in
        // `notFound` rather than `notInCatalog`.
        feed.catalogProducts = {"acme|p"};
        if (c.listed) {
            feed.products["acme|p"] = release(*c.listed, domain);
        }
        std::map<std::string, ManualVersion> manual;
        if (c.manual) {
            manual["acme|p"] = ManualVersion{*c.manual, timestampFromSeconds(1.8e9)};
        }
        std::map<std::string, std::string> skipped;
        if (c.skipped) {
            skipped["acme|p"] = *c.skipped;
        }
        const auto report = UpdateReport::build(catalog, {}, feed, manual, skipped);
        // Fatal because `front()` on an empty vector is undefined.
        ASSERT_EQ(report.products.size(), 1U) << c.name;
        const ProductUpdate& row = report.products.front();
        EXPECT_EQ(row.state, c.state) << c.name << ": " << rawValue(row.state);
        EXPECT_EQ(rawOf(row.latest), c.latest) << c.name;
        EXPECT_EQ(rawOf(row.found), c.found) << c.name;
    }
}

// A hand-set version borrows the page links of the listed release and nothing else from it.
TEST(UpdateReport, HandSetReleaseCarriesTheFoundLinksOnly) {
    const Catalog catalog{{brand("acme", {product("acme", "p", "2.0")})}, {}, {}};
    Feed feed = emptyFeed();
    feed.vendors["acme"] = vendor(domain, {"TEAM1"});
    feed.products["acme|p"] = release("2.1", domain, FeedSource::adapter, installerOn(domain));
    // The half second checks that a fractional timestamp survives: .5 must come back as 500
    // milliseconds in the release date below.
    const auto report = UpdateReport::build(
        catalog, {}, feed, {{"acme|p", ManualVersion{"2.0", timestampFromSeconds(1'800'000'000.5)}}}, {});
    const ProductUpdate& row = report.products.front();
    // Both are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(row.found && row.latest);
    EXPECT_EQ(*row.found, (LatestRelease{"2.1", Version({2, 1}), url("https://www.acme.example/download"),
                                         url("https://www.acme.example/notes"), FeedSource::adapter, day(18),
                                         installerOn(domain)}));
    // The date is the moment the version was set by hand. Source and installer are empty: the
    // listed installer delivers 2.1 and would be wrong beside "2.0".
    EXPECT_EQ(*row.latest,
              (LatestRelease{
                  "2.0", Version({2}), row.found->downloadURL, row.found->releaseNotesURL, std::nullopt,
                  Date(std::chrono::seconds(1'800'000'000) + std::chrono::milliseconds(500)), std::nullopt}));
    EXPECT_EQ(row.state, UpdateState::upToDate);
}

TEST(UpdateReport, CoverageOfTheVersionList) {
    const struct {
        std::string name;
        // Matters when there is no release entry: listed gives `notFound`, unlisted gives
        // `notInCatalog`.
        bool inCatalogue;
        // Takes precedence by being present, not by being readable. "2.5" is used although the
        // vendor-wide "3.0" is higher, and the rejected "2.5b" still blocks the fallback to 3.0.
        std::optional<std::string> own;
        // Used when the product has no entry of its own. An unreadable "1.x" still counts as
        // coverage, so the state is `notFound`, not `notInCatalog`.
        std::optional<std::string> vendorWide;
        UpdateState state;
        std::optional<std::string> found;
    } cases[] = {
        {"in the catalogue without a release", true, {}, {}, UpdateState::notFound, {}},
        {"vendor-wide release rejected", false, {}, "1.x", UpdateState::notFound, {}},
        {"nothing known", false, {}, {}, UpdateState::notInCatalog, {}},
        {"vendor-wide release used", false, {}, "3.0", UpdateState::updateAvailable, "3.0"},
        {"own release before the vendor-wide one", false, "2.5", "3.0", UpdateState::updateAvailable, "2.5"},
        {"own release rejected, no fallback", true, "2.5b", "3.0", UpdateState::notFound, {}},
    };
    for (const auto& c : cases) {
        const Catalog catalog{{brand("acme", {product("acme", "p", "2.0")})}, {}, {}};
        Feed feed = emptyFeed();
        feed.vendors["acme"] = vendor(domain);
        if (c.inCatalogue) {
            feed.catalogProducts = {"acme|p"};
        }
        if (c.own) {
            feed.products["acme|p"] = release(*c.own, domain);
        }
        if (c.vendorWide) {
            feed.vendorWide["acme"] = release(*c.vendorWide, domain);
        }
        // With one product in the catalog, the first row is the one under test.
        const auto row = UpdateReport::build(catalog, {}, feed, {}, {}).products.front();
        EXPECT_EQ(row.state, c.state) << c.name << ": " << rawValue(row.state);
        EXPECT_EQ(rawOf(row.found), c.found) << c.name;
    }
}

// Builds two reports from one catalog, first without a version list and then with one, to show
// which rows exist regardless and what the list adds.
TEST(UpdateReport, RowsVendorsAndListDate) {
    // Three of the five products get a row. The unknown vendor's product is left out, and so is
    // `gone`, which has no active file. `zeta` stands before `acme` to show that rows keep the
    // catalog's order.
    const Catalog catalog{
        {
            brand("zeta", {product("zeta", "one", "1.0"), product("zeta", "two", "beta")}),
            brand(std::string(VendorResolver::unknown), {product("unknown", "x", "1.0")}),
            brand("acme", {product("acme", "multi", "Multi",
                                   {{PluginFormat::clap, "2.0.1 (77)"},
                                    {PluginFormat::vst, "1.0", BundleState::unused},
                                    {PluginFormat::au, "2.0.1"}}),
                           product("acme", "gone", "Gone",
                                   {{PluginFormat::vst3, "1.0", BundleState::unused},
                                    {PluginFormat::au, "1.0", BundleState::legacyDisabled}})}),
        },
        {},
        {}};
    // Without a list, readable products are `notFound` rather than `notInCatalog`, since there is
    // no catalogue to be missing from.
    const auto withoutList = UpdateReport::build(catalog, {}, std::nullopt, {}, {});
    std::vector<std::tuple<std::string, UpdateState, std::optional<std::string>>> rows;
    for (const auto& row : withoutList.products) {
        rows.emplace_back(row.productID, row.state, row.installedDisplay);
    }
    // "2.0.1 (77)" is shown as "2.0.1", and "beta" cannot be read, so it has no display text.
    EXPECT_EQ(rows, (decltype(rows){{"zeta|one", UpdateState::notFound, "1.0"},
                                    {"zeta|two", UpdateState::noInstalledVersion, std::nullopt},
                                    {"acme|multi", UpdateState::notFound, "2.0.1"}}));
    // The formats are sorted, although the CLAP file comes first in the catalog, and the unused
    // VST file adds none.
    EXPECT_EQ(withoutList.products[2].formats, (std::vector{PluginFormat::au, PluginFormat::clap}));
    EXPECT_EQ(withoutList.products[2].vendorKey, "acme");
    EXPECT_EQ(withoutList.products[2].name, "Multi");
    EXPECT_TRUE(withoutList.vendors.empty());
    EXPECT_EQ(withoutList.feedGeneratedAt, std::nullopt);
    EXPECT_TRUE(withoutList.available().empty());
    EXPECT_TRUE(withoutList.availableApps().empty());
    // A default-constructed report must answer the same queries without any build.
    EXPECT_TRUE(UpdateReport{}.available().empty());

    Feed feed = emptyFeed();
    feed.vendors["acme"] = vendor(domain, {"T1", "T2"});
    feed.vendors["acme"].failure = SourceError::http(503, domain);
    feed.vendors["acme"].installerDomains = {"cdn.example"};
    feed.vendors["bare"] = vendor("bare.example");
    // Tests a vendor with no domain. Its status below has an empty host, even though the vendor
    // still has a website address.
    feed.vendors["bare"].domains.clear();
    feed.products["zeta|one"] = release("1.1", "zeta.example");
    feed.vendors["zeta"] = vendor("zeta.example");
    const auto report = UpdateReport::build(catalog, {}, feed, {}, {});
    EXPECT_EQ(report.feedGeneratedAt, day(21));
    // Statuses follow the feed's vendors, not the catalog's: `bare` has no product here and is
    // still listed.
    ASSERT_EQ(report.vendors.size(), 3U);
    EXPECT_EQ(report.vendors.at("acme"), (VendorUpdateStatus{"acme",
                                                             domain,
                                                             FeedSource::adapter,
                                                             domain,
                                                             day(19),
                                                             SourceError::http(503, domain),
                                                             url("https://www.acme.example/"),
                                                             std::nullopt,
                                                             {"T1", "T2"},
                                                             {domain},
                                                             {"cdn.example"}}));
    EXPECT_EQ(report.vendors.at("bare").host, std::nullopt);
    EXPECT_EQ(report.teamIDs("acme"), (std::vector<std::string>{"T1", "T2"}));
    // An unlisted vendor key gives an empty list instead of an exception.
    EXPECT_TRUE(report.teamIDs("nobody").empty());
    // Only 1.0 against 1.1 counts as available; the row without a readable version and the
    // uncovered one do not.
    ASSERT_EQ(report.available().size(), 1U);
    EXPECT_EQ(report.available().front().productID, "zeta|one");
    // The same `acme|multi` row was `notFound` without a list. Now there is one, and it neither
    // lists the product nor has a release for it.
    EXPECT_EQ(report.products[2].state, UpdateState::notInCatalog);
}

// An installer is offered when the source is the vendor adapter, the vendor is known and has team
// IDs, and the installer's name and host are acceptable. Each failing case breaks one of these
// conditions and leaves the others intact, so a dropped check shows up by name.
TEST(UpdateReport, InstallerRule) {
    const struct {
        std::string name;
        FeedSource source;
        // The long name is 201 letters plus ".dmg", 205 characters in all. The foreign installer
        // sits on dl.elsewhere.example, which is outside the vendor's domains.
        std::optional<FeedInstaller> installer;
        std::vector<std::string> teams;
        bool withVendor;
        // When true, the installer must come back unchanged; when false, the result is empty.
        bool offered;
    } cases[] = {
        {"vendor source, teams, valid installer",
         FeedSource::adapter,
         installerOn(domain),
         {"T"},
         true,
         true},
        {"found by the AI search", FeedSource::claude, installerOn(domain), {"T"}, true, false},
        {"no source", FeedSource::none, installerOn(domain), {"T"}, true, false},
        {"vendor without teams", FeedSource::adapter, installerOn(domain), {}, true, false},
        {"no vendor", FeedSource::adapter, installerOn(domain), {"T"}, false, false},
        {"no installer", FeedSource::adapter, std::nullopt, {"T"}, true, false},
        {"name too long",
         FeedSource::adapter,
         installerOn(domain, std::string(201, 'a') + ".dmg"),
         {"T"},
         true,
         false},
        {"foreign host", FeedSource::adapter, installerOn("elsewhere.example"), {"T"}, true, false},
    };
    for (const auto& c : cases) {
        const FeedRelease listed = release("2.0", domain, c.source, c.installer);
        const FeedVendor owner = vendor(domain, c.teams);
        // A null pointer stands for a release whose vendor is not in the list.
        const auto offered = UpdateReport::installer(listed, c.withVendor ? &owner : nullptr);
        EXPECT_EQ(offered, c.offered ? c.installer : std::nullopt) << c.name;

        const Catalog catalog{{brand("acme", {product("acme", "p", "1.0")})}, {}, {}};
        Feed feed = emptyFeed();
        if (c.withVendor) {
            feed.vendors["acme"] = owner;
        }
        feed.products["acme|p"] = listed;
        // The same case goes through the full build, so the rule has to hold there as well as when
        // called directly.
        const auto row = UpdateReport::build(catalog, {}, feed, {}, {}).products.front();
        // Without a vendor entry the row may have no release at all, so a missing one is tolerated
        // in that case alone.
        ASSERT_TRUE(row.latest || !c.withVendor) << c.name;
        if (row.latest) {
            EXPECT_EQ(row.latest->installer, offered) << c.name;
        }
    }
}

// The key serves as feed key and bundle name alike. The default vendor key matches the one vendor
// in the feed below, so passing another takes the application outside it.
InstalledApp installed(std::string key, std::string name, std::optional<std::int64_t> major,
                       std::vector<std::string> ids, std::string version, std::string vendorKey = "able") {
    return InstalledApp{key,
                        FeedApp{std::move(vendorKey), std::move(name), AppKind::daw, std::move(ids), major},
                        FileURL("/Applications/" + key + ".app"), std::move(version)};
}

// An older application counts as up to date when a newer major version of it is installed beside
// it. That needs the same vendor, a shared bundle identifier and a major number on both; one
// shared identifier is enough, as with "com.live" in the first case.
TEST(UpdateReport, ApplicationRowsAndSupersession) {
    const struct {
        std::string name;
        std::vector<InstalledApp> apps;
        // Application entries use the "app|" prefix before the key, unlike products, whose prefix
        // is the vendor.
        std::map<std::string, std::string> skipped;
        // State and superseding name for each application, in input order. In the first case
        // live10 has 10.1 against a listed 10.2, an update by version alone, yet live11 beside it
        // makes the row `upToDate`. With "10.2" skipped, the state remains `skipped` while the
        // name is still filled in. If majors 10, 12 and 11 are installed, both lower ones name 12,
        // and between two equal majors the first in the input is named.
        std::vector<std::pair<UpdateState, std::optional<std::string>>> rows;
    } cases[] = {
        {"the newer major supersedes",
         {installed("live10", "Live 10", 10, {"com.live"}, "10.1"),
          installed("live11", "Live 11", 11, {"com.live", "com.live11"}, "11.0")},
         {},
         {{UpdateState::upToDate, "Live 11"}, {UpdateState::updateAvailable, std::nullopt}}},
        {"a skipped row stays skipped",
         {installed("live10", "Live 10", 10, {"com.live"}, "10.1"),
          installed("live11", "Live 11", 11, {"com.live"}, "11.0")},
         {{"app|live10", "10.2"}},
         {{UpdateState::skipped, "Live 11"}, {UpdateState::updateAvailable, std::nullopt}}},
        {"the largest major wins",
         {installed("live10", "Live 10", 10, {"com.live"}, "10.1"),
          installed("live12", "Live 12", 12, {"com.live"}, "12.0"),
          installed("live11", "Live 11", 11, {"com.live"}, "11.0")},
         {},
         {{UpdateState::upToDate, "Live 12"},
          {UpdateState::updateAvailable, std::nullopt},
          {UpdateState::upToDate, "Live 12"}}},
        {"the first of equal majors",
         {installed("live11", "Live 11", 11, {"com.live"}, "11.0"),
          installed("live12", "Live 12 Suite", 12, {"com.live"}, "12.0"),
          installed("live12b", "Live 12", 12, {"com.live"}, "12.0")},
         {},
         {{UpdateState::upToDate, "Live 12 Suite"},
          {UpdateState::updateAvailable, std::nullopt},
          {UpdateState::updateAvailable, std::nullopt}}},
        {"no major, no supersession",
         {installed("live10", "Live 10", std::nullopt, {"com.live"}, "10.1"),
          installed("live11", "Live 11", 11, {"com.live"}, "11.0")},
         {},
         {{UpdateState::updateAvailable, std::nullopt}, {UpdateState::updateAvailable, std::nullopt}}},
        {"other vendor or other identifiers",
         {installed("live10", "Live 10", 10, {"com.live"}, "10.1"),
          installed("live11", "Live 11", 11, {"com.live"}, "11.0", "other"),
          installed("live12", "Live 12", 12, {"com.live12"}, "12.0")},
         {},
         {{UpdateState::updateAvailable, std::nullopt},
          {UpdateState::notFound, std::nullopt},
          {UpdateState::updateAvailable, std::nullopt}}},
        {"unreadable installed version",
         {installed("live10", "Live 10", 10, {"com.live"}, "ten")},
         {},
         {{UpdateState::noInstalledVersion, std::nullopt}}},
    };
    Feed feed = emptyFeed();
    // The only vendor listed. The application under vendor key "other" ends in `notFound`,
    // although `feed.apps` has a 13.0 entry for its key.
    feed.vendors["able"] = vendor("able.example");
    for (const auto* key : {"live10", "live11", "live12", "live12b"}) {
        // Every release is newer than what the cases install, so a row that is not
        // `updateAvailable` has another cause. Wrapping the key in a string compares text, not
        // pointers.
        feed.apps[key] = release(std::string(key) == "live10" ? "10.2" : "13.0", "able.example");
    }
    for (const auto& c : cases) {
        const auto report = UpdateReport::build(Catalog{}, c.apps, feed, {}, c.skipped);
        std::vector<std::pair<UpdateState, std::optional<std::string>>> rows;
        for (const auto& row : report.apps) {
            rows.emplace_back(row.state, row.supersededBy);
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// Checks each field of one application row, then reuses the same application and feed to vary one
// input at a time.
TEST(UpdateReport, ApplicationRowFields) {
    // The version has a build suffix: "7.82.0_3385784u" must be displayed as "7.82.0" and still
    // compare as older than 7.83.
    const InstalledApp app{"reaper", FeedApp{"cockos", "REAPER", AppKind::daw, {"com.cockos.reaper"}, {}},
                           FileURL("/Users/ana/Applications/REAPER.app"), "7.82.0_3385784u"};
    Feed feed = emptyFeed();
    feed.vendors["cockos"] = vendor("cockos.example", {"T"});
    feed.apps["reaper"] =
        release("7.83", "cockos.example", FeedSource::adapter, installerOn("cockos.example"));
    const auto listed = UpdateReport::build(Catalog{}, {app}, feed, {}, {});
    ASSERT_EQ(listed.apps.size(), 1U);
    const AppUpdate& row = listed.apps.front();
    EXPECT_EQ(row.key, "reaper");
    EXPECT_EQ(row.productID(), "app|reaper");
    EXPECT_EQ(row.vendorKey, "cockos");
    EXPECT_EQ(row.name, "REAPER");
    EXPECT_EQ(row.kind, AppKind::daw);
    EXPECT_EQ(row.path, "/Users/ana/Applications/REAPER.app");
    EXPECT_EQ(row.installedDisplay, "7.82.0");
    EXPECT_EQ(row.state, UpdateState::updateAvailable);
    EXPECT_EQ(row.latest->installer, installerOn("cockos.example"));
    EXPECT_EQ(listed.availableApps(), std::vector{row});

    // Hand-set 7.82 equals the installed 7.82.0, so the listed 7.83 no longer counts as an update.
    const auto handSet = UpdateReport::build(
        Catalog{}, {app}, feed, {{"app|reaper", ManualVersion{"7.82", timestampFromSeconds(0)}}}, {});
    EXPECT_EQ(handSet.apps.front().state, UpdateState::upToDate);
    const auto skipped = UpdateReport::build(Catalog{}, {app}, feed, {}, {{"app|reaper", "7.83"}});
    EXPECT_EQ(skipped.apps.front().state, UpdateState::skipped);
    // Applications have no vendor-wide releases and are never outside the catalogue.
    feed.apps.clear();
    // With the application's own release cleared, a product would fall back to this 8.0, but the
    // application becomes `notFound`.
    feed.vendorWide["cockos"] = release("8.0", "cockos.example");
    EXPECT_EQ(UpdateReport::build(Catalog{}, {app}, feed, {}, {}).apps.front().state, UpdateState::notFound);
    EXPECT_EQ(UpdateReport::appProductID(UpdateReport::iLokAppID), "app|ilok-license-manager");
}

// Builds a finished row directly, without the report builder. An empty source means no `latest` at
// all, so the row has no release whose source could be filtered.
AppUpdate appRow(std::string name, UpdateState state, std::optional<FeedSource> source = FeedSource::adapter,
                 std::optional<std::string> supersededBy = {}) {
    AppUpdate row;
    row.name = std::move(name);
    row.key = row.name;
    row.state = state;
    if (source) {
        row.latest = LatestRelease{"1", Version({1}), {}, {}, *source, {}, {}};
    }
    row.supersededBy = std::move(supersededBy);
    return row;
}

// Keeps the row order, so comparing the names checks sorting as well as membership.
std::vector<std::string> namesOf(const std::vector<AppUpdate>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// Covers the three groups and the source filter. Supersession is looked at before the state: the
// superseded "live 10" is `updateAvailable` and "Bitwig" is `skipped`, yet both land among the
// up-to-date rows. The remaining skipped, unfound and unreadable rows go to `other`.
TEST(AppGroup, SplitsInTheFileManagersOrder) {
    const std::vector<AppUpdate> rows{
        appRow("Live 12", UpdateState::updateAvailable),
        appRow("Live 9", UpdateState::updateAvailable, FeedSource::claude),
        appRow("live 10", UpdateState::updateAvailable, FeedSource::adapter, "Live 12"),
        appRow("Bitwig", UpdateState::skipped, FeedSource::adapter, "Bitwig 6"),
        appRow("Cubase", UpdateState::upToDate),
        appRow("Ardour", UpdateState::notFound, std::nullopt),
        appRow("Dorico", UpdateState::noInstalledVersion),
        appRow("Audition", UpdateState::skipped),
        appRow("Hand", UpdateState::updateAvailable, std::nullopt),
    };
    // The locale is fixed so the result does not depend on the machine. Numbers compare by value,
    // which puts "Live 9" before "Live 12".
    const text::LocalizedStandardOrder order("en_US");
    // A filter that accepts everything, including the empty source passed for "Hand", which has no
    // release.
    const auto all = AppGroup::split(
        rows, [](std::optional<FeedSource>) { return true; }, order);
    EXPECT_EQ(namesOf(all.updates), (std::vector<std::string>{"Hand", "Live 9", "Live 12"}));
    EXPECT_EQ(namesOf(all.upToDate), (std::vector<std::string>{"Bitwig", "Cubase", "live 10"}));
    EXPECT_EQ(namesOf(all.other), (std::vector<std::string>{"Ardour", "Audition", "Dorico"}));

    // The filter narrows the updates alone: "Hand" and "Live 9" disappear without moving to
    // another group, and the other two groups stay equal to the unfiltered ones.
    const auto vendorOnly = AppGroup::split(
        rows, [](std::optional<FeedSource> source) { return source == FeedSource::adapter; }, order);
    EXPECT_EQ(namesOf(vendorOnly.updates), (std::vector<std::string>{"Live 12"}));
    EXPECT_EQ(vendorOnly.upToDate, all.upToDate);
    EXPECT_EQ(vendorOnly.other, all.other);
}

// Groups are sorted by the brand's display name and rows within a group by product name, while
// each group still carries the vendor key.
TEST(BrandGroups, GroupsByBrandName) {
    auto row = [](std::string vendorKey, std::string name) {
        ProductUpdate update;
        update.vendorKey = std::move(vendorKey);
        update.name = std::move(name);
        update.productID = update.vendorKey + "|" + update.name;
        return update;
    };
    // The rows of "z" are scattered among the others, so grouping has to gather them rather than
    // just join neighbours.
    const std::vector<ProductUpdate> rows{row("z", "Delay 10"), row("a", "Verb"), row("z", "delay 9"),
                                          row("m", "Comp"), row("z", "Chorus")};
    // The names run against the keys: "z" is called Arbor and "a" Zenith, so sorting by key by
    // mistake would give the reverse order.
    const std::map<std::string, std::string> names{{"z", "Arbor"}, {"a", "Zenith"}, {"m", "Meridian"}};
    // `at` throws for a key outside the map, so asking for the name of a vendor without rows would
    // fail the test.
    const auto groups = BrandGroups::make(
        rows, [&](const std::string& key) { return names.at(key); }, text::LocalizedStandardOrder("en_US"));
    std::vector<std::pair<std::string, std::vector<std::string>>> shape;
    for (const auto& group : groups) {
        std::vector<std::string> productNames;
        for (const auto& update : group.rows) {
            productNames.push_back(update.name);
        }
        shape.emplace_back(group.vendor, productNames);
    }
    // "delay 9" comes before "Delay 10" because case is ignored and 9 is less than 10; plain byte
    // order would reverse them.
    EXPECT_EQ(shape,
              (decltype(shape){{"z", {"Chorus", "delay 9", "Delay 10"}}, {"m", {"Comp"}}, {"a", {"Verb"}}}));
    // No rows means no groups, rather than one empty group.
    EXPECT_TRUE(BrandGroups::make({}, [](const std::string& key) { return key; }).empty());
}

} // namespace
} // namespace td
