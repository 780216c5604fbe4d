#pragma once
// One fixed update report for the tests of the updates page's descriptions, with its facts around
// it: brands of every source, a failed vendor, products in every state, and applications of the
// three kinds with two copies of one application and a superseded one.

#include "Tandrel/UpdatesPages/UpdatesFacts.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace td::testing {

using namespace std::chrono;

inline const Calendar::Time fixtureNow = sys_days{year{2026} / December / 22} + hours(12);

inline URL url(const std::string& text) {
    return *URL::parse(text);
}

inline LatestRelease release(const std::string& version, std::optional<FeedSource> source,
                             std::optional<std::string> notes = std::nullopt,
                             std::optional<std::string> download = std::nullopt) {
    LatestRelease latest;
    latest.rawVersion = version;
    latest.version = *Version::parse(version);
    latest.source = source;
    latest.checkedAt = fixtureNow - hours(26);
    if (notes) {
        latest.releaseNotesURL = url(*notes);
    }
    if (download) {
        latest.downloadURL = url(*download);
    }
    return latest;
}

inline ProductUpdate product(const std::string& vendor, const std::string& key, const std::string& name,
                             UpdateState state, std::optional<std::string> installed = "1.0",
                             std::optional<LatestRelease> latest = std::nullopt) {
    ProductUpdate update;
    update.productID = vendor + "|" + key;
    update.vendorKey = vendor;
    update.name = name;
    update.installedDisplay = std::move(installed);
    update.formats = {PluginFormat::au, PluginFormat::vst3};
    update.latest = std::move(latest);
    update.state = state;
    return update;
}

inline AppUpdate app(const std::string& key, const std::string& name, AppKind kind, const std::string& path,
                     UpdateState state, std::optional<LatestRelease> latest = std::nullopt) {
    AppUpdate out;
    out.key = key;
    out.vendorKey = key + "-maker";
    out.name = name;
    out.kind = kind;
    out.path = path;
    out.installedDisplay = "1.0";
    out.latest = std::move(latest);
    out.state = state;
    return out;
}

inline VendorUpdateStatus vendor(const std::string& key, const std::string& name, FeedSource source) {
    VendorUpdateStatus status;
    status.vendorKey = key;
    status.name = name;
    status.source = source;
    return status;
}

inline DownloadRequest request(const std::string& id, const std::string& name, const std::string& fileName,
                               std::optional<std::int64_t> size) {
    return DownloadRequest{
        id, name, FeedInstaller{url("https://acme.example/" + fileName), fileName, size, {}}, "acme", {}, {}};
}

/// The report:
/// - acme ("Acme" in the inventory, "Acme Audio Ltd" in the list, vendor sites): EQ (update by the
///   vendor site, notes and download page), Comp (a hand-set 3.0), Old (skipped 4.0);
/// - zeta (only in the list, AI search): Verb (found by the AI search, no installed version), Nil
///   (an update whose source is none);
/// - down ("Down Inc", vendor sites, unreachable): Delay (an update by the vendor site);
/// - lowco (no source): X (not in the list), Y (no installed version);
/// - applications: two copies of Reaper (one with an update on the app store, one up to date), the
///   superseded Live 11, Ghost (not in the list), the manager Hub (up to date), the utility Tool (an
///   update found by the AI search).
inline UpdatesFacts fixtureFacts() {
    UpdatesFacts facts;
    UpdateReport report;
    report.products = {
        product("acme", "eq", "EQ", UpdateState::updateAvailable, "1.0",
                release("2.0", FeedSource::adapter, "https://acme.example/notes", "https://acme.example/eq")),
        product("acme", "comp", "Comp", UpdateState::updateAvailable, "2.0", release("3.0", std::nullopt)),
        product("acme", "old", "Old", UpdateState::skipped, "1.0", release("4.0", FeedSource::adapter)),
        product("zeta", "verb", "Verb", UpdateState::updateAvailable, std::nullopt,
                release("1.5", FeedSource::claude)),
        product("zeta", "nil", "Nil", UpdateState::updateAvailable, "0.9", release("1.0", FeedSource::none)),
        product("down", "delay", "Delay", UpdateState::updateAvailable, "1.0",
                release("1.1", FeedSource::adapter)),
        product("lowco", "x", "X", UpdateState::notInCatalog),
        product("lowco", "y", "Y", UpdateState::noInstalledVersion, std::nullopt),
    };
    report.vendors["acme"] = vendor("acme", "Acme Audio Ltd", FeedSource::adapter);
    report.vendors["zeta"] = vendor("zeta", "Zeta", FeedSource::claude);
    report.vendors["down"] = vendor("down", "Down Inc", FeedSource::adapter);
    report.vendors["down"].failure = SourceError::unreachable("down.example");
    report.vendors["lowco"] = vendor("lowco", "lowco", FeedSource::none);
    report.apps = {
        app("reaper", "Reaper", AppKind::daw, "/Applications/Reaper.app", UpdateState::updateAvailable,
            release("7.1", FeedSource::adapter, std::nullopt, "https://apps.apple.com/app/reaper")),
        app("reaper", "Reaper", AppKind::daw, "/Applications/Old/Reaper.app", UpdateState::upToDate,
            release("7.1", FeedSource::adapter)),
        app("live11", "Live 11", AppKind::daw, "/Applications/Live 11.app", UpdateState::upToDate,
            release("11.3", FeedSource::adapter)),
        app("ghost", "Ghost", AppKind::daw, "/Applications/Ghost.app", UpdateState::notFound),
        app("hub", "Hub", AppKind::manager, "/Applications/Hub.app", UpdateState::upToDate,
            release("1.0", FeedSource::adapter)),
        app("tool", "Tool", AppKind::utility, "/Applications/Tool.app", UpdateState::updateAvailable,
            release("2.0", FeedSource::claude, "https://tool.example/notes", "https://tool.example/get")),
    };
    report.apps[2].supersededBy = "Live 12";
    report.feedGeneratedAt = fixtureNow - hours(1);
    facts.report = std::move(report);
    facts.hasInventory = true;
    facts.brandNames = {{"acme", "Acme"}, {"down", "Down"}, {"lowco", "lowco"}};
    facts.now = fixtureNow;
    return facts;
}

} // namespace td::testing
