#pragma once
// The latest version of Bitwig Studio, and its installer when the download page links it, from the
// vendor's download page.

#include "TDUpdates/Finding/VendorSource.hpp"

namespace td {

class BitwigSource final : public VendorSource {
public:
    std::string id() const override { return "bitwig"; }
    std::set<std::string> vendorKeys() const override { return {id()}; }
    std::string host() const override { return "bitwig.com"; }
    bool checksPlugins() const override { return false; }

    SourceAnswer check(const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const override;
};

} // namespace td
