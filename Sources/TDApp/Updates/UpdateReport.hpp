#pragma once
// For every installed plug-in product and outside application: the latest release known and
// whether the user should update. Built in one pure step from the catalog, the installed
// applications, the cached version list, and the hand-set and skipped versions.

#include "TDApp/Updates/InstalledApp.hpp"
#include "TDApp/Updates/UpdateRows.hpp"
#include "TDApp/Updates/VendorUpdateStatus.hpp"
#include "TDCore/Catalog/Catalog.hpp"
#include "TDStore/ManualVersion.hpp"
#include "TDUpdates/VersionList/Feed.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

struct UpdateReport {
    /// Brands in catalog order, each brand's products in its order.
    std::vector<ProductUpdate> products;
    /// One entry per vendor of the version list.
    std::map<std::string, VendorUpdateStatus> vendors;
    /// In the order of the installed applications given to `build`.
    std::vector<AppUpdate> apps;
    std::optional<Date> feedGeneratedAt;

    /// The catalog key of iLok License Manager, checked even without an applications catalog.
    static constexpr std::string_view iLokAppID = "ilok-license-manager";

    /// Never fails: a release that fails validation is no release, a hand-set or skipped version
    /// that does not parse is none, and an installer that fails validation is not offered.
    /// Applications are looked up in both maps under `appProductID(key)`.
    static UpdateReport build(const Catalog& catalog, const std::vector<InstalledApp>& installedApps,
                              const std::optional<Feed>& feed,
                              const std::map<std::string, ManualVersion>& manual,
                              const std::map<std::string, std::string>& skipped);
    /// The release's installer, unchanged, when the release was found by a vendor web source, the
    /// vendor lists signing teams and the validator accepts the installer as it is.
    static std::optional<FeedInstaller> installer(const FeedRelease& release, const FeedVendor* vendor);
    /// "app|" followed by the key.
    static std::string appProductID(std::string_view key) { return "app|" + std::string(key); }

    /// The product rows with an update available, in report order.
    std::vector<ProductUpdate> available() const;
    /// The application rows with an update available, in report order.
    std::vector<AppUpdate> availableApps() const;
    /// The vendor's signing teams; none when the vendor is not in the report.
    std::vector<std::string> teamIDs(const std::string& vendorKey) const;

    friend bool operator==(const UpdateReport&, const UpdateReport&) = default;
};

} // namespace td
