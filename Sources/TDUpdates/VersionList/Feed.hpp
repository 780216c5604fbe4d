#pragma once
// The version list the maker publishes: every known vendor, the latest release of every known
// product, releases standing for a vendor's whole line, successions, outside applications and their
// catalog. Plain data; it travels inside the signed envelope (`FeedSigning`), and its JSON form is
// in FeedJSON.hpp.

#include "TDUpdates/VersionList/Date.hpp"
#include "TDUpdates/VersionList/FeedApp.hpp"
#include "TDUpdates/VersionList/FeedRelease.hpp"
#include "TDUpdates/VersionList/FeedVendor.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace td {

struct Feed {
    /// The only payload format that opening accepts.
    static constexpr std::int64_t currentFormat = 1;

    std::int64_t format;
    /// When the list was built.
    Date generatedAt;
    /// By vendor key.
    std::map<std::string, FeedVendor> vendors;
    /// By product ID ("vendor|product").
    std::map<std::string, FeedRelease> products;
    /// By vendor key: one release for every product of the vendor without one of its own.
    std::map<std::string, FeedRelease> vendorWide;
    /// By vendor key: which product key is succeeded by which.
    std::map<std::string, std::map<std::string, std::string>> successors;
    /// By app key: the latest release of each outside application.
    std::map<std::string, FeedRelease> apps;
    /// The product IDs the maker's catalog knows.
    std::vector<std::string> catalogProducts;
    /// By app key. Read leniently: an entry that does not decode is left out.
    std::map<std::string, FeedApp> appsCatalog;

    friend bool operator==(const Feed&, const Feed&) = default;
};

} // namespace td
