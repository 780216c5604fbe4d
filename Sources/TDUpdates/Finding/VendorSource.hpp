#pragma once
// The interface of a vendor web source: asked about products with a fetcher, it answers with the
// releases it finds on its vendor's site. A failure is thrown as a `SourceError`. A source looks up
// plug-ins unless it says otherwise, and applications when it does not look up plug-ins.

#include "TDUpdates/Finding/ProductQuery.hpp"
#include "TDUpdates/Finding/SourceAnswer.hpp"
#include "TDUpdates/HTTP/HTTPFetching.hpp"

#include <set>
#include <string>
#include <vector>

namespace td {

class VendorSource {
public:
    virtual ~VendorSource() = default;

    /// The source's identifier.
    virtual std::string id() const = 0;
    /// The vendor keys whose products the source answers for.
    virtual std::set<std::string> vendorKeys() const = 0;
    /// The host name of the vendor site the source reads.
    virtual std::string host() const = 0;
    /// Looks the products up; blocks for the requests, one after another.
    virtual SourceAnswer check(const std::vector<ProductQuery>& products,
                               const HTTPFetching& fetcher) const = 0;

    virtual bool checksPlugins() const { return true; }
    virtual bool checksApps() const { return !checksPlugins(); }
};

} // namespace td
