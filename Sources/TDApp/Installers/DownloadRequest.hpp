#pragma once
// One installer to fetch: the version list's installer entry with the vendor's hosts, under the
// key of the product or application it belongs to.

#include "TDUpdates/VersionList/FeedRelease.hpp"

#include <string>
#include <vector>

namespace td {

struct DownloadRequest {
    /// The key of the state map: the product ID, or the ID under which an application is stored.
    std::string id;
    /// The product's or application's display name.
    std::string name;
    FeedInstaller installer;
    /// Selects the vendor's signing teams.
    std::string vendorKey;
    /// The vendor's web domains and its extra download hosts.
    std::vector<std::string> domains;
    std::vector<std::string> installerDomains;

    friend bool operator==(const DownloadRequest&, const DownloadRequest&) = default;
};

} // namespace td
