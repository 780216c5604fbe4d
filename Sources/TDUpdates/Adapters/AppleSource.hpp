#pragma once
// The latest version of the platform maker's own music application, from the platform store's
// public lookup service.

#include "TDUpdates/Finding/VendorSource.hpp"

namespace td {

class AppleSource final : public VendorSource {
public:
    std::string id() const override { return "apple"; }
    std::set<std::string> vendorKeys() const override { return {id()}; }
    std::string host() const override { return "apple.com"; }
    bool checksPlugins() const override { return false; }

    SourceAnswer check(const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const override;
};

} // namespace td
