#pragma once
// How and when the version list last checked a vendor, as the update report carries it.

#include "TDUpdates/Finding/SourceError.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Date.hpp"
#include "TDUpdates/VersionList/FeedSource.hpp"
#include "TDUpdates/VersionList/FeedVendor.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

struct VendorUpdateStatus {
    std::string vendorKey;
    std::string name;
    FeedSource source = FeedSource::none;
    /// The first of the vendor's domains.
    std::optional<std::string> host;
    std::optional<Date> lastOK;
    std::optional<SourceError> failure;
    std::optional<URL> website;
    std::optional<FeedManager> manager;
    std::vector<std::string> teamIDs;
    std::vector<std::string> domains;
    std::vector<std::string> installerDomains;

    /// The status of the list's vendor filed under `key`; its own check time is not carried over.
    static VendorUpdateStatus from(const std::string& key, const FeedVendor& vendor);

    friend bool operator==(const VendorUpdateStatus&, const VendorUpdateStatus&) = default;
};

inline VendorUpdateStatus VendorUpdateStatus::from(const std::string& key, const FeedVendor& vendor) {
    return VendorUpdateStatus{
        .vendorKey = key,
        .name = vendor.name,
        .source = vendor.source,
        .host = vendor.domains.empty() ? std::nullopt : std::optional(vendor.domains.front()),
        .lastOK = vendor.lastOK,
        .failure = vendor.failure,
        .website = vendor.website,
        .manager = vendor.manager,
        .teamIDs = vendor.teamIDs,
        .domains = vendor.domains,
        .installerDomains = vendor.installerDomains,
    };
}

} // namespace td
