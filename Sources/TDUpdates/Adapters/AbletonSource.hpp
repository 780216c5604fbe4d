#pragma once
// The latest release of each generation of Live asked about, from the generation's release-notes
// page on the vendor's site.

#include "TDUpdates/Finding/VendorSource.hpp"

namespace td {

class AbletonSource final : public VendorSource {
public:
    std::string id() const override { return "ableton"; }
    std::set<std::string> vendorKeys() const override { return {id()}; }
    std::string host() const override { return "ableton.com"; }
    bool checksPlugins() const override { return false; }

    SourceAnswer check(const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const override;
};

} // namespace td
