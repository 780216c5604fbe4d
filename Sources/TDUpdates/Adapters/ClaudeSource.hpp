#pragma once
// Finds the latest versions of a vendor's plug-ins by asking the AI service through its Messages
// API with its web-search tool restricted to the vendor's domains; the model answers through a
// strict report tool. Products are asked in chunks of 25, one exchange per chunk.
// The API key goes into the "x-api-key" header of the requests and nowhere else: it is never
// logged, written or put into an error, and a request that carries it never follows a redirect.

#include "TDUpdates/Finding/ProductQuery.hpp"
#include "TDUpdates/Finding/SourceAnswer.hpp"
#include "TDUpdates/HTTP/HTTPFetching.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace td {

class ClaudeSource {
public:
    /// The AI service's host, named in the errors of this source.
    static const std::string host;
    /// The Messages API's address.
    static const URL& endpoint();
    static const std::string defaultModel;
    /// The most one answer of the service may hold; answers with search results stay far below.
    static constexpr std::int64_t maxAnswerBytes = 16 * 1024 * 1024;

    ClaudeSource(std::string apiKey, std::string model)
        : apiKey_(std::move(apiKey)), model_(std::move(model)) {}

    const std::string& model() const noexcept { return model_; }

    /// Asks about `products` chunk by chunk and keeps the first valid report for each product.
    /// A 401 or 403 answer ends the check at once; any other failed chunk is counted, and the
    /// first chunk's error is thrown when every chunk failed.
    SourceAnswer check(const std::string& vendorName, const std::vector<std::string>& domains,
                       const std::vector<ProductQuery>& products, const HTTPFetching& fetcher) const;

private:
    std::string apiKey_;
    std::string model_;
};

} // namespace td
