#pragma once
// The rows of the update report: one per installed plug-in product, one per installed copy of an
// outside application.

#include "TDApp/Updates/LatestRelease.hpp"
#include "TDApp/Updates/UpdateState.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDUpdates/VersionList/FeedApp.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

struct ProductUpdate {
    /// The vendor key, "|" and the product key.
    std::string productID;
    std::string vendorKey;
    std::string name;
    /// The shown form of the installed version.
    std::optional<std::string> installedDisplay;
    /// The formats of the active files, in declared order.
    std::vector<PluginFormat> formats;
    /// What the state is decided against: the hand-set version when there is one, else `found`.
    std::optional<LatestRelease> latest;
    /// The validated release of the version list, whether or not a version was set by hand.
    std::optional<LatestRelease> found;
    UpdateState state = UpdateState::notFound;

    friend bool operator==(const ProductUpdate&, const ProductUpdate&) = default;
};

struct AppUpdate {
    /// The applications-catalog key.
    std::string key;
    std::string vendorKey;
    std::string name;
    AppKind kind = AppKind::daw;
    /// Where the bundle lies; two copies of one application are two rows.
    std::string path;
    std::optional<std::string> installedDisplay;
    std::optional<LatestRelease> latest;
    std::optional<LatestRelease> found;
    /// Never `notInCatalog`.
    UpdateState state = UpdateState::notFound;
    /// The name of a newer major version of the same application that is installed too.
    std::optional<std::string> supersededBy;

    /// "app|" followed by the key: where its hand-set and skipped versions are kept.
    std::string productID() const { return "app|" + key; }

    friend bool operator==(const AppUpdate&, const AppUpdate&) = default;
};

} // namespace td
