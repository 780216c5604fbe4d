#pragma once
// A vendor as the version list knows it: its name and web domains, its manager application, how
// and when it was last checked, and the signing teams and hosts its installers must come from.

#include "TDUpdates/Finding/SourceError.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Date.hpp"
#include "TDUpdates/VersionList/FeedSource.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

/// The vendor's own installer or manager application.
struct FeedManager {
    std::string name;
    std::string bundleID;

    friend bool operator==(const FeedManager&, const FeedManager&) = default;
};

struct FeedVendor {
    /// The display name.
    std::string name;
    std::optional<URL> website;
    /// Downloads and release notes must lie on one of these or beneath it.
    std::vector<std::string> domains;
    std::optional<FeedManager> manager;
    FeedSource source;
    /// When the vendor was last checked.
    std::optional<Date> checkedAt;
    /// When a check last succeeded.
    std::optional<Date> lastOK;
    /// Why the last check failed.
    std::optional<SourceError> failure;
    /// The developer teams an installer's signature must carry.
    std::vector<std::string> teamIDs;
    /// Further hosts installers may come from, matched exactly.
    std::vector<std::string> installerDomains;

    friend bool operator==(const FeedVendor&, const FeedVendor&) = default;
};

} // namespace td
