#pragma once
// One version for all of the vendor's plug-ins: the newest entry of the vendor's release-notes
// index.

#include "TDUpdates/Finding/VendorSource.hpp"

namespace td {

class SoftubeSource final : public VendorSource {
public:
    std::string id() const override { return "softube"; }
    std::set<std::string> vendorKeys() const override { return {id()}; }
    std::string host() const override { return "softube.com"; }

    /// The products are not looked at: the answer is the same whatever is asked.
    SourceAnswer check(const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const override;
};

} // namespace td
