#pragma once
// The latest version and disk image of each plug-in asked about, from the sections of the vendor's
// download page.

#include "TDUpdates/Finding/VendorSource.hpp"

namespace td {

class FabFilterSource final : public VendorSource {
public:
    std::string id() const override { return "fabfilter"; }
    std::set<std::string> vendorKeys() const override { return {id()}; }
    std::string host() const override { return "fabfilter.com"; }

    SourceAnswer check(const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const override;
};

} // namespace td
