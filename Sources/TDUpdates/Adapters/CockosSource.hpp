#pragma once
// The latest version of REAPER and its universal disk image, from the vendor's download page.

#include "TDUpdates/Finding/VendorSource.hpp"

namespace td {

class CockosSource final : public VendorSource {
public:
    std::string id() const override { return "cockos"; }
    std::set<std::string> vendorKeys() const override { return {id()}; }
    std::string host() const override { return "reaper.fm"; }
    bool checksPlugins() const override { return false; }

    SourceAnswer check(const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const override;
};

} // namespace td
