/*
 * Builds a signed version list from the inventory's plug-ins and a fixed table of outside
 * applications, and writes it to the feed cache together with small application bundles that carry
 * the installed versions. The planned vendors are added first and the applications second, both
 * into one DemoList, whose parts are then moved into the Feed that is sealed and saved. That order
 * counts, because an application adds its vendor only if none is there yet. The installer
 * addresses name demo folders that steer how the demo downloader behaves.
 */
#include "TDApp/Demo/DemoFeed.hpp"

#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDCore/Catalog/VendorDirectory.hpp"
#include "TDPlatform/AtomicFile.hpp"
#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/PropertyList.hpp"
#include "TDPlatform/UnicodeText.hpp"
#include "TDUpdates/VersionList/Feed.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>

namespace td::UpdatesDemo {
namespace {

/// A plug-in vendor of the demo list: how many of its products get a newer version, and which
/// kind of source "found" them.
struct PlanRow {
    // Must equal the brand's id in the inventory; it is also the key for the vendor directory and
    // the team identifiers.
    std::string_view vendorKey;
    // Counts from the start of the brand's sorted products. A brand with fewer products gets a
    // newer version for each of them.
    std::size_t updates;
    FeedSource source;
};

constexpr std::array<PlanRow, 5> plan{{
    {"plugin-alliance", 6, FeedSource::adapter},
    {"fabfilter", 2, FeedSource::adapter},
    {"oeksound", 1, FeedSource::claude},
    {"aom-factory", 1, FeedSource::adapter},
    {"valhalladsp", 2, FeedSource::adapter},
}};

/// An outside application of the demo list with the version its fake bundle carries.
struct CannedApp {
    // Joins the application's release to its entry in the applications catalog; both maps use it.
    std::string_view key;
    std::string_view vendorKey;
    std::string_view name;
    AppKind kind;
    std::string_view bundleID;
    std::optional<std::int64_t> major;
    // Goes only into the fake bundle's property list, while the latest version goes only into the
    // list. The two may be written differently, as for REAPER ("7.82.0_3385784u" and "7.83"), or
    // be equal, as for Dante Controller.
    std::string_view installed;
    std::string_view latest;
    std::string_view domain;
    std::string_view page;
    FeedSource source;
};

const std::array<CannedApp, 7>& cannedApps() {
    static const std::array<CannedApp, 7> apps{{
        {"reaper", "cockos", "REAPER", AppKind::daw, "com.cockos.reaper", std::nullopt, "7.82.0_3385784u",
         "7.83", "cockos.com", "https://www.cockos.com/reaper/download.php", FeedSource::adapter},
        {"live12", "ableton", "Ableton Live 12", AppKind::daw, "com.ableton.live", 12,
         "12.2.7 (2025-11-03_828a8aa814)", "12.2.7", "ableton.com",
         "https://www.ableton.com/en/release-notes/live-12/", FeedSource::adapter},
        {"protools", "avid", "Pro Tools", AppKind::daw, "com.avid.ProTools", std::nullopt, "25.12.1.133",
         "2026.4.1", "avid.com", "https://www.avid.com/pro-tools", FeedSource::claude},
        {"atmosrenderer", "dolby", "Dolby Atmos Renderer", AppKind::utility, "com.dolby.atmos.renderer",
         std::nullopt, "5.1.0 release", "5.2.0", "dolby.com",
         "https://professional.dolby.com/product/dolby-atmos-renderer/", FeedSource::claude},
        {"dantecontroller", "audinate", "Dante Controller", AppKind::utility,
         "com.audinate.dante.DanteController", std::nullopt, "4.18.0.11", "4.18.0.11", "audinate.com",
         "https://www.audinate.com/products/software/dante-controller", FeedSource::claude},
        {"nativeaccess", "nativeinstruments", "Native Access", AppKind::manager,
         "com.native-instruments.nativeaccess2", std::nullopt, "3.26.0", "3.27.0", "native-instruments.com",
         "https://www.native-instruments.com/en/specials/native-access/", FeedSource::claude},
        {"ilok-license-manager", "ilok", "iLok License Manager", AppKind::manager,
         "com.paceap.eden.iLokLicenseManager", std::nullopt, "6.0.1 GM (b6847, f802503d)", "6.1.0",
         "ilok.com", "https://www.ilok.com/license-manager", FeedSource::claude},
    }};
    return apps;
}

// Two days (2 × 24 × 3600 seconds), taken off the current time to make a last successful check
// look old.
constexpr std::chrono::seconds staleAge(172800);

// Throws a logic error because the addresses are put together by this code: one that does not
// parse is a mistake in the demo's data, not a condition for callers to handle.
URL address(const std::string& text) {
    auto parsed = URL::parse(text);
    if (!parsed) {
        throw std::logic_error("a demo address does not parse: " + text);
    }
    return std::move(*parsed);
}

std::string removingAll(std::string text, std::string_view piece) {
    // The piece must not be empty, since an empty one is found at every position and the loop
    // would not end. The search resumes at the cut, so a match that only forms across it stays:
    // removing "ab" from "aabb" leaves "ab".
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
        text.erase(at, piece.size());
    }
    return text;
}

/// The vendor's web domain: its website's host without "www.", else the key followed by ".com".
std::string vendorDomain(std::string_view vendorKey, const std::optional<std::string>& website) {
    // A website that does not parse, or has no host, counts as none: the key "fabfilter" would
    // then give "fabfilter.com".
    if (website) {
        if (const auto url = URL::parse(*website); url && !url->host().empty()) {
            return removingAll(url->host(), "www.");
        }
    }
    return std::string(vendorKey) + ".com";
}

/// The name in lower case with every character that is no letter or digit removed.
std::string fileStem(std::string_view name) {
    std::string out;
    // "Ableton Live 12" becomes "abletonlive12". A name without letters or digits gives an empty
    // stem, and the installer's file name then starts with the version's digits.
    const std::string lower = text::lowercased(name);
    for (const auto character : text::characters(lower)) {
        if (text::isLetterOrNumber(character)) {
            out += character;
        }
    }
    return out;
}

// Drops the separators, so "7.83" gives "783"; different versions can share a result, as "1.12"
// and "11.2" both give "112".
std::string digitsOf(std::string_view version) {
    std::string out;
    std::copy_if(version.begin(), version.end(), std::back_inserter(out),
                 [](char c) { return c >= '0' && c <= '9'; });
    return out;
}

// A vendor without known teams gets an empty list here, and its releases get no installer.
std::vector<std::string> teamsOf(std::string_view vendorKey) {
    const auto found = teamIDs().find(std::string(vendorKey));
    return found == teamIDs().end() ? std::vector<std::string>{} : found->second;
}

/// The demo installer of a release: hosted under "dl." of the domain in the given demo folder.
FeedInstaller demoInstaller(std::string_view name, std::string_view version, const std::string& domain,
                            std::string_view folder) {
    // REAPER 7.83 gives "reaper783.dmg". The downloader takes this name back out of the address,
    // percent escapes decoded, and asks for the size by it, so the size listed here and the size
    // of the file it writes agree only while both use the same name.
    const std::string fileName = fileStem(name) + digitsOf(version) + ".dmg";
    return FeedInstaller{
        .url = address("https://dl." + domain + "/demo-" + std::string(folder) + "/" +
                       URL::percentEncoded(fileName)),
        .fileName = fileName,
        .size = UpdatesDemo::size(fileName),
        .sha256 = std::nullopt,
    };
}

std::vector<const Product*> productsWithVersions(const Brand& brand) {
    // The pointers lead into the brand's own products, so the brand must outlive the result and
    // stay unchanged while it is used.
    std::vector<const Product*> products;
    for (const auto& product : brand.products) {
        if (product.productVersionDisplay() && !product.activeFormats().empty()) {
            products.push_back(&product);
        }
    }
    const text::LocalizedStandardOrder order;
    // The position in this order decides which products get an update and which one a failing
    // installer. Products with equal names keep their inventory order, so the choice is
    // repeatable.
    std::stable_sort(products.begin(), products.end(),
                     [&](const Product* a, const Product* b) { return order(a->name, b->name); });
    return products;
}

// What both kinds of entries are gathered in before the Feed is made. The vendors are keyed by
// vendor key, the products by product id and the applications by their own key; productIDs repeats
// the ids of the products added.
struct DemoList {
    std::map<std::string, FeedVendor> vendors;
    std::map<std::string, FeedRelease> products;
    std::map<std::string, FeedRelease> apps;
    std::vector<std::string> productIDs;
};

void addPlanRow(DemoList& list, const PlanRow& row, const Brand& brand, Date now) {
    const std::string key(row.vendorKey);
    const auto website = VendorDirectory::website(key);
    const std::string domain = vendorDomain(key, website);
    // FabFilter and the vendors with the claude source appear last read two days ago though
    // checked now; FabFilter also carries an unreachable error. The products take this older time
    // as their check time.
    const Date lastGood = key == "fabfilter" || row.source == FeedSource::claude ? now - staleAge : now;
    const auto manager = VendorDirectory::manager(key);
    list.vendors[key] = FeedVendor{
        .name = brand.name,
        .website = website ? URL::parse(*website) : std::nullopt,
        .domains = {domain},
        .manager = manager ? std::optional(FeedManager{manager->name, manager->bundleID}) : std::nullopt,
        .source = row.source,
        .checkedAt = now,
        .lastOK = lastGood,
        .failure = key == "fabfilter" ? std::optional(SourceError::unreachable(domain)) : std::nullopt,
        .teamIDs = teamsOf(key),
        .installerDomains = {},
    };
    // Reached when the directory has no website for the vendor or its text does not parse, so each
    // planned vendor ends up with one.
    if (!list.vendors[key].website) {
        list.vendors[key].website = address("https://www." + domain);
    }
    const bool hasTeams = teamIDs().contains(key);
    const auto products = productsWithVersions(brand);
    // With 2 updates and 5 products, indexes 0 and 1 get a raised version and 2 to 4 keep the
    // installed one. Index 1 is also the one whose installer lies in the "demo-fail" folder, if
    // the vendor has teams.
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& product = *products[i];
        list.productIDs.push_back(product.id);
        // Has a value, because productsWithVersions leaves out products without a display version.
        const std::string display = *product.productVersionDisplay();
        const std::string version = i < row.updates ? bump(display) : display;
        list.products[product.id] = FeedRelease{
            .version = version,
            .download = address("https://www." + domain + "/download"),
            .notes = row.source == FeedSource::claude
                         ? std::optional(address("https://www." + domain + "/changelog"))
                         : std::nullopt,
            .source = row.source,
            .checkedAt = lastGood,
            .installer =
                hasTeams ? std::optional(demoInstaller(product.name, version, domain, i == 1 ? "fail" : "ok"))
                         : std::nullopt,
        };
    }
}

// Creates the folders as needed and replaces an existing property list, so seeding again resets
// the installed version.
void writeFakeBundle(const FileURL& applications, const CannedApp& app) {
    const FileURL contents = applications.appending(std::string(app.name) + ".app").appending("Contents");
    std::filesystem::create_directories(contents.path());
    const std::string plist = propertyList::toXML(PlistValue(PlistDictionary{
        {"CFBundleIdentifier", std::string(app.bundleID)},
        {"CFBundleShortVersionString", std::string(app.installed)},
    }));
    const std::string path = contents.appending("Info.plist").path();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(plist.data(), static_cast<std::streamsize>(plist.size()));
    // Closing before the test brings a failed flush to light as well.
    file.close();
    if (!file) {
        throw std::filesystem::filesystem_error("cannot write the property list", path,
                                                std::make_error_code(std::errc::io_error));
    }
}

void addCannedApp(DemoList& list, const CannedApp& app, Date now) {
    const std::string vendorKey(app.vendorKey);
    const std::string domain(app.domain);
    // An entry from the plan or from an earlier application is kept as it is. A new one takes the
    // application's name as the vendor's name, so "cockos" is listed as "REAPER".
    if (!list.vendors.contains(vendorKey)) {
        list.vendors[vendorKey] = FeedVendor{
            .name = std::string(app.name),
            .website = address("https://www." + domain),
            .domains = {domain},
            .manager = std::nullopt,
            .source = app.source,
            .checkedAt = now,
            .lastOK = now,
            .failure = std::nullopt,
            .teamIDs = teamsOf(vendorKey),
            .installerDomains = {},
        };
    }
    // The installer lies in the "demo-slow" folder, so its download halts at 40 percent, which
    // leaves time to cancel it.
    list.apps[std::string(app.key)] = FeedRelease{
        .version = std::string(app.latest),
        .download = address(std::string(app.page)),
        .notes = std::nullopt,
        .source = app.source,
        .checkedAt = now,
        .installer = teamIDs().contains(vendorKey)
                         ? std::optional(demoInstaller(app.name, app.latest, domain, "slow"))
                         : std::nullopt,
    };
}

} // namespace

void seed(const FileURL& feedCache, const Inventory& inventory, Date now) {
    DemoList list;
    const auto& brands = inventory.catalog().brands;
    for (const auto& row : plan) {
        const auto brand =
            std::find_if(brands.begin(), brands.end(), [&](const Brand& b) { return b.id == row.vendorKey; });
        // A planned vendor that is missing from the inventory is skipped, so the list names no
        // plug-ins that the scan did not find.
        if (brand != brands.end()) {
            addPlanRow(list, row, *brand, now);
        }
    }

    // Lies beside the cache file, in the same parent folder, and not in the system's own
    // applications folder.
    const FileURL applications = feedCache.parent().appending("home/Applications");
    std::map<std::string, FeedApp> catalog;
    for (const auto& app : cannedApps()) {
        addCannedApp(list, app, now);
        writeFakeBundle(applications, app);
        // Carries the same bundle identifier that was written to the fake bundle, so the two can
        // be matched.
        catalog[std::string(app.key)] = FeedApp{std::string(app.vendorKey),
                                                std::string(app.name),
                                                app.kind,
                                                {std::string(app.bundleID)},
                                                app.major};
    }

    // The ids were gathered vendor by vendor in name order; sorting makes their order independent
    // of the plan and of the names.
    std::sort(list.productIDs.begin(), list.productIDs.end(), text::plainLess);
    // Empties the gathered list by moving its parts out, so it must not be read after this.
    const Feed feed{
        .format = Feed::currentFormat,
        .generatedAt = now,
        .vendors = std::move(list.vendors),
        .products = std::move(list.products),
        .vendorWide = {},
        .successors = {},
        .apps = std::move(list.apps),
        .catalogProducts = std::move(list.productIDs),
        .appsCatalog = std::move(catalog),
    };
    std::filesystem::create_directories(feedCache.parent().path());
    const Bytes envelope = FeedSigning::seal(feed, privateKey());
    // The failure comes back as a value and is thrown here. The fake bundles are on disk by then
    // and stay there.
    if (const auto error = writeFileAtomically(feedCache.path(), textOf(envelope))) {
        throw std::filesystem::filesystem_error("cannot write the version list", feedCache.path(), error);
    }
}

void seed(const AppEnvironment& environment, const Inventory& inventory, Date now) {
    seed(environment.feedCache, inventory, now);
}

// Raises the last run of digits by one: "1.9" gives "1.10", and "7.82" gives "7.83". Only digits
// at the very end count, so "1.2b" gives "1.2b.1".
std::string bump(std::string_view version) {
    std::size_t start = version.size();
    while (start > 0 && version[start - 1] >= '0' && version[start - 1] <= '9') {
        --start;
    }
    const std::string_view run = version.substr(start);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
    // Covers a version that does not end in a digit, a number too large for 64 bits, and the
    // largest 64-bit value, where adding one would overflow. An empty version gives ".1".
    if (run.empty() || error != std::errc() || end != run.data() + run.size() ||
        value == std::numeric_limits<std::int64_t>::max()) {
        return std::string(version) + ".1";
    }
    std::string next = std::to_string(value + 1);
    // Restores the leading zeros that the number lost: "2.007" gives "2.008", and "1.099" gives
    // "1.100".
    if (next.size() < run.size()) {
        next.insert(0, run.size() - next.size(), '0');
    }
    return std::string(version.substr(0, start)) + next;
}

} // namespace td::UpdatesDemo
