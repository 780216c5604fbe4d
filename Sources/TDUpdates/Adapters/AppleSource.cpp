/*
 * Answers for a single product ID, and sends no request when that ID is not among the queried
 * products. Otherwise it reads the store's JSON lookup and takes the version and the link from the
 * first result. A status other than 200, or JSON without the expected shape, throws instead of
 * giving an empty answer.
 */
#include "TDUpdates/Adapters/AppleSource.hpp"

#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace td {
namespace {

constexpr std::string_view productID = "apple|logicpro";

const URL& lookup() {
    static const URL address =
        sources::fixedURL("https://itunes.apple.com/lookup?bundleId=com.apple.logic10");
    return address;
}

} // namespace

SourceAnswer AppleSource::check(const std::vector<ProductQuery>& products,
                                const HTTPFetching& fetcher) const {
    SourceAnswer answer;
    if (std::none_of(products.begin(), products.end(),
                     [](const ProductQuery& product) { return product.productID == productID; })) {
        return answer;
    }
    const HTTPResult result = PageVersion::guardedRead(PageVersion::pageRequest(lookup()), host(), fetcher);
    if (result.response.status != 200) {
        throw SourceError::http(result.response.status, host());
    }
    // With exceptions turned off, text that is not JSON gives a discarded value, which the object
    // test below also turns down.
    const auto json = nlohmann::json::parse(result.body, nullptr, false);
    if (!json.is_object()) {
        throw SourceError::layoutChanged(host());
    }
    const auto results = json.find("results");
    // An empty list counts as a changed layout too, so `front()` below has an element to return.
    if (results == json.end() || !results->is_array() || results->empty() ||
        !std::all_of(results->begin(), results->end(),
                     [](const nlohmann::json& entry) { return entry.is_object(); })) {
        throw SourceError::layoutChanged(host());
    }
    const auto& first = results->front();
    const auto version = first.find("version");
    if (version == first.end() || !version->is_string()) {
        throw SourceError::layoutChanged(host());
    }
    // Optional, unlike the version: a missing or non-text link still leaves a release to report.
    std::optional<URL> download;
    if (const auto track = first.find("trackViewUrl"); track != first.end() && track->is_string()) {
        download = URL::parse(track->get_ref<const std::string&>());
    }
    answer.releases.emplace(productID,
                            FoundRelease{version->get<std::string>(), download, std::nullopt, std::nullopt});
    return answer;
}

} // namespace td
