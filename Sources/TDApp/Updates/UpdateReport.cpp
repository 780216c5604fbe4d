/*
 * Decides row by row whether an installed product or application has a newer release. Both kinds
 * of row run through one decision: the version list's release is validated and parsed, a hand-set
 * version takes its place when it parses, and the result is compared with the installed version
 * and then with the skipped one. The builder holds references to the arguments of `build` plus an
 * index of the covered products, and lives only for that call. Without a version list the rows are
 * still built, so hand-set versions keep working.
 */
#include "TDApp/Updates/UpdateReport.hpp"

#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

#include <algorithm>
#include <unordered_set>

namespace td {
namespace {

// Gives null for a missing key. The pointer leads into the map itself, so it holds only while the
// map lives and the entry stays.
template <class Value>
const Value* entry(const std::map<std::string, Value>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// A static empty list, so that `foundRelease` can bind a reference to it in the same expression as
// a vendor's own list without copying either.
const std::vector<std::string>& noDomains() {
    static const std::vector<std::string> none;
    return none;
}

// Rounds to the nearest unit of Date instead of cutting off; an exact half goes to the even unit.
Date dateOf(Timestamp moment) {
    return std::chrono::round<Date::duration>(moment);
}

/// What the rows of products and applications share: where to look and what is installed.
struct RowInputs {
    // The references must outlive the `decide` call that reads them, so the callers keep the
    // installed version in a local variable.
    const std::string& productID;
    const FeedRelease* release;
    const FeedVendor* vendor;
    const std::optional<Version>& installed;
    // The state to report when a version is installed but no usable release is known.
    UpdateState missingState;
};

struct RowDecision {
    std::optional<LatestRelease> latest;
    std::optional<LatestRelease> found;
    UpdateState state;
};

// The version is parsed from the validator's output, not from the list's raw text, so the shown
// and the compared version agree. The installer is judged separately, on the release as the list
// gave it, because it has stricter conditions than the links.
std::optional<LatestRelease> foundRelease(const FeedRelease* release, const FeedVendor* vendor) {
    if (release == nullptr) {
        return std::nullopt;
    }
    const auto& domains = vendor != nullptr ? vendor->domains : noDomains();
    auto cleaned = ReleaseValidator::clean(
        FoundRelease{release->version, release->download, release->notes, std::nullopt}, domains);
    if (!cleaned) {
        return std::nullopt;
    }
    auto version = Version::parse(cleaned->rawVersion);
    if (!version) {
        return std::nullopt;
    }
    return LatestRelease{
        std::move(cleaned->rawVersion),           std::move(*version), std::move(cleaned->downloadURL),
        std::move(cleaned->releaseNotesURL),      release->source,     release->checkedAt,
        UpdateReport::installer(*release, vendor)};
}

// Borrows the links of the list's release, if there is one, but carries neither a source nor an
// installer. A row whose latest version was set by hand therefore offers no installer download,
// even when `found` has one.
std::optional<LatestRelease> handSetRelease(const ManualVersion* manual,
                                            const std::optional<LatestRelease>& found) {
    if (manual == nullptr) {
        return std::nullopt;
    }
    auto version = Version::parse(manual->version);
    if (!version) {
        return std::nullopt;
    }
    return LatestRelease{manual->version,
                         std::move(*version),
                         found ? found->downloadURL : std::nullopt,
                         found ? found->releaseNotesURL : std::nullopt,
                         std::nullopt,
                         dateOf(manual->at),
                         std::nullopt};
}

// The order of the checks matters: an unreadable installed version wins over everything else, even
// when a release is known, and the skipped version counts only once the release has proved newer.
UpdateState stateOf(const std::optional<Version>& installed, const std::optional<LatestRelease>& latest,
                    const std::string* skipped, UpdateState missingState) {
    if (!installed) {
        return UpdateState::noInstalledVersion;
    }
    if (!latest) {
        return missingState;
    }
    // The latest version is first aligned with the installed one and only then compared; equal
    // versions count as up to date.
    if (Version::releaseOrder(Version::alignedYear(latest->version, *installed), *installed) <= 0) {
        return UpdateState::upToDate;
    }
    const auto skippedVersion = skipped != nullptr ? Version::parse(*skipped) : std::nullopt;
    if (!skippedVersion) {
        return UpdateState::updateAvailable;
    }
    // Compared without the alignment, since skipping stores the raw text from which
    // `latest->version` was parsed. With 2.1 skipped, a latest 2.1 gives `skipped`, while a later
    // 2.2 gives `updateAvailable` again without the user undoing the skip.
    return Version::releaseOrder(*skippedVersion, latest->version) == 0 ? UpdateState::skipped
                                                                        : UpdateState::updateAvailable;
}

// Keeps the list's release in `found` even when a hand-set version decides the state. A hand-set
// version that does not parse falls back to `found`.
RowDecision decide(const RowInputs& row, const std::map<std::string, ManualVersion>& manual,
                   const std::map<std::string, std::string>& skipped) {
    RowDecision decision;
    decision.found = foundRelease(row.release, row.vendor);
    decision.latest = handSetRelease(entry(manual, row.productID), decision.found);
    if (!decision.latest) {
        decision.latest = decision.found;
    }
    decision.state = stateOf(row.installed, decision.latest, entry(skipped, row.productID), row.missingState);
    return decision;
}

std::vector<PluginFormat> formatsOf(const Product& product) {
    const auto active = product.activeFormats();
    std::vector<PluginFormat> formats;
    // Walks the declared formats instead of the active ones, so the result follows the declared
    // order whatever order `activeFormats` has.
    for (const auto format : allCases<PluginFormat>()) {
        if (active.contains(format)) {
            formats.push_back(format);
        }
    }
    return formats;
}

/// The installed application with the largest major that supersedes `app`; the first of equals.
const InstalledApp* supersedingApp(const InstalledApp& app, const std::vector<InstalledApp>& installed) {
    // Without a major version there is nothing to compare, so such an application is not
    // superseded.
    if (!app.app.major) {
        return nullptr;
    }
    const InstalledApp* best = nullptr;
    for (const auto& other : installed) {
        const auto& ids = other.app.bundleIDs;
        const bool sharesID =
            std::any_of(app.app.bundleIDs.begin(), app.app.bundleIDs.end(),
                        [&](const auto& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
        // The major must be strictly larger, which also keeps `app` from matching itself. With
        // majors 10, 11 and 12 of one vendor sharing a bundle ID, 10 and 11 both get 12, and 12
        // gets none.
        if (other.app.major && other.app.vendorKey == app.app.vendorKey &&
            *app.app.major < *other.app.major && sharesID &&
            (best == nullptr || *best->app.major < *other.app.major)) {
            best = &other;
        }
    }
    return best;
}

// Stores references and string views, not copies: the list and both maps must outlive the builder
// and stay unchanged meanwhile.
class ReportBuilder {
public:
    ReportBuilder(const std::optional<Feed>& feed, const std::map<std::string, ManualVersion>& manual,
                  const std::map<std::string, std::string>& skipped)
        : feed_(feed), manual_(manual), skipped_(skipped) {
        if (feed_) {
            catalogue_.insert(feed_->catalogProducts.begin(), feed_->catalogProducts.end());
        }
    }

    void addBrand(const Brand& brand, std::vector<ProductUpdate>& rows) const {
        if (brand.id == VendorResolver::unknown) {
            return;
        }
        const FeedVendor* vendor = feed_ ? entry(feed_->vendors, brand.id) : nullptr;
        // One release for the whole brand, used for those of its products that have no release of
        // their own.
        const FeedRelease* vendorWide = feed_ ? entry(feed_->vendorWide, brand.id) : nullptr;
        for (const auto& product : brand.products) {
            // A product without active files gets no row.
            if (product.activeFormats().empty()) {
                continue;
            }
            const FeedRelease* own = feed_ ? entry(feed_->products, product.id) : nullptr;
            // True only when a list is present, does not name the product and has no brand-wide
            // release either. Without a list nothing can be said about coverage, so the state
            // stays `notFound`.
            const bool uncovered =
                feed_ && !catalogue_.contains(std::string_view(product.id)) && vendorWide == nullptr;
            const auto installed = product.productVersion();
            auto decision = decide({product.id, own != nullptr ? own : vendorWide, vendor, installed,
                                    uncovered ? UpdateState::notInCatalog : UpdateState::notFound},
                                   manual_, skipped_);
            rows.push_back(ProductUpdate{product.id, brand.id, product.name, product.productVersionDisplay(),
                                         formatsOf(product), std::move(decision.latest),
                                         std::move(decision.found), decision.state});
        }
    }

    AppUpdate appRow(const InstalledApp& app, const std::vector<InstalledApp>& installed) const {
        // The prefixed ID is for the hand-set and skipped maps, which products share; the version
        // list is looked up with the bare key. Applications have no brand-wide fallback.
        const std::string productID = UpdateReport::appProductID(app.key);
        const FeedRelease* release = feed_ ? entry(feed_->apps, app.key) : nullptr;
        const FeedVendor* vendor = feed_ ? entry(feed_->vendors, app.app.vendorKey) : nullptr;
        const auto version = Version::parse(app.rawVersion);
        auto decision =
            decide({productID, release, vendor, version, UpdateState::notFound}, manual_, skipped_);
        AppUpdate row{app.key,
                      app.app.vendorKey,
                      app.app.name,
                      app.app.kind,
                      app.url.path(),
                      Version::display(app.rawVersion),
                      std::move(decision.latest),
                      std::move(decision.found),
                      decision.state,
                      std::nullopt};
        // The newer major is named whatever the state is, but only an available update is turned
        // off. With major 11 and major 12 installed, an update for 11 becomes `upToDate`, while a
        // skipped or unknown state stays.
        if (const InstalledApp* newer = supersedingApp(app, installed)) {
            row.supersededBy = newer->app.name;
            if (row.state == UpdateState::updateAvailable) {
                row.state = UpdateState::upToDate;
            }
        }
        return row;
    }

private:
    const std::optional<Feed>& feed_;
    const std::map<std::string, ManualVersion>& manual_;
    const std::map<std::string, std::string>& skipped_;
    /// Views of the list's own texts.
    std::unordered_set<std::string_view> catalogue_;
};

} // namespace

UpdateReport UpdateReport::build(const Catalog& catalog, const std::vector<InstalledApp>& installedApps,
                                 const std::optional<Feed>& feed,
                                 const std::map<std::string, ManualVersion>& manual,
                                 const std::map<std::string, std::string>& skipped) {
    const ReportBuilder builder(feed, manual, skipped);
    UpdateReport report;
    for (const auto& brand : catalog.brands) {
        builder.addBrand(brand, report.products);
    }
    // Without a list the report has no vendors and no date, which also means that no installer can
    // be requested from it.
    if (feed) {
        for (const auto& [key, vendor] : feed->vendors) {
            report.vendors.emplace(key, VendorUpdateStatus::from(key, vendor));
        }
        report.feedGeneratedAt = feed->generatedAt;
    }
    report.apps.reserve(installedApps.size());
    // Each row gets the whole list of applications too, because supersession depends on what else
    // is installed.
    for (const auto& app : installedApps) {
        report.apps.push_back(builder.appRow(app, installedApps));
    }
    return report;
}

// All conditions must hold together; one failing leaves the release itself valid, just without an
// installer.
std::optional<FeedInstaller> UpdateReport::installer(const FeedRelease& release, const FeedVendor* vendor) {
    if (release.source != FeedSource::adapter || vendor == nullptr || vendor->teamIDs.empty() ||
        !release.installer) {
        return std::nullopt;
    }
    const FoundInstaller candidate{release.installer->url, release.installer->fileName,
                                   release.installer->size};
    const auto cleaned =
        ReleaseValidator::cleanInstaller(candidate, vendor->domains, vendor->installerDomains);
    // An installer the validator would alter is refused, not offered in its altered form.
    if (!cleaned || *cleaned != candidate) {
        return std::nullopt;
    }
    return release.installer;
}

std::vector<ProductUpdate> UpdateReport::available() const {
    std::vector<ProductUpdate> rows;
    std::copy_if(products.begin(), products.end(), std::back_inserter(rows),
                 [](const ProductUpdate& row) { return row.state == UpdateState::updateAvailable; });
    return rows;
}

// Rows superseded by an installed newer major are absent, since `appRow` has already set them to
// `upToDate`.
std::vector<AppUpdate> UpdateReport::availableApps() const {
    std::vector<AppUpdate> rows;
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(rows),
                 [](const AppUpdate& row) { return row.state == UpdateState::updateAvailable; });
    return rows;
}

// An empty result can mean an unknown vendor as well as a vendor that lists no teams.
std::vector<std::string> UpdateReport::teamIDs(const std::string& vendorKey) const {
    const auto found = vendors.find(vendorKey);
    return found == vendors.end() ? std::vector<std::string>{} : found->second.teamIDs;
}

} // namespace td
