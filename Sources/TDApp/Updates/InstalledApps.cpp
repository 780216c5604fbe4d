/*
 * Walks the catalog in key order, asks the locator for each bundle identifier and keeps the
 * bundles whose version text suits the entry. The result is sorted at the end for display by name
 * and path.
 */
#include "TDApp/Updates/InstalledApps.hpp"

#include "TDApp/Updates/BundleInfo.hpp"
#include "TDCore/Records/Version.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <set>

namespace td::InstalledApps {
namespace {

// An entry without a major accepts any text, even one that does not parse; with major 3, "3.2"
// matches, while "4.0" and unparsable text do not.
bool matchesMajor(const FeedApp& app, const std::string& rawVersion) {
    if (!app.major) {
        return true;
    }
    const auto version = Version::parse(rawVersion);
    return version && version->components().front() == *app.major;
}

} // namespace

std::vector<InstalledApp> find(const std::map<std::string, FeedApp>& catalog, const AppLocator& locator) {
    std::vector<const std::pair<const std::string, FeedApp>*> entries;
    for (const auto& entry : catalog) {
        // Pointers into the caller's map avoid copying entries and stay valid while the map is
        // unchanged.
        entries.push_back(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return text::plainLess(a->first, b->first); });

    std::set<std::string> seen;
    std::vector<InstalledApp> found;
    for (const auto* entry : entries) {
        const auto& [key, app] = *entry;
        for (const auto& bundleID : app.bundleIDs) {
            for (const auto& url : locator.urls(bundleID)) {
                auto rawVersion = BundleInfo::text(url, "CFBundleShortVersionString");
                if (!rawVersion || !matchesMajor(app, *rawVersion)) {
                    continue;
                }
                // Two identifiers of one entry leading to the same path give one row, while
                // another entry may still list that bundle under its own key.
                if (seen.insert(key + "|" + url.standardized().path()).second) {
                    found.push_back(InstalledApp{key, app, url, std::move(*rawVersion)});
                }
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const InstalledApp& a, const InstalledApp& b) {
        if (const auto order = text::plainCompare(a.app.name, b.app.name); order != 0) {
            return order < 0;
        }
        return text::plainLess(a.url.path(), b.url.path());
    });
    return found;
}

} // namespace td::InstalledApps
