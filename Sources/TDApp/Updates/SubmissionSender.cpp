/*
 * Picks the report's products that are not in the version list, describes them from the local
 * catalog, and posts them in batches as JSON. `candidates` only reads its arguments and leaves out
 * the IDs the caller passes as already sent. `send` neither filters nor records anything, so
 * keeping that set up to date is up to the caller.
 */
#include "TDApp/Updates/SubmissionSender.hpp"

#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Records/LenientJSONText.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace td::SubmissionSender {
namespace {

constexpr double requestTimeout = 60;

// Points into the catalog given to `candidates`, so an entry must not outlive that call's index or
// the catalog.
struct CatalogEntry {
    const Product* product;
    const Brand* brand;
};

/// The product ID without its first (characters of the brand ID + 1) characters.
std::string productKeyOf(const std::string& productID, const std::string& brandID) {
    // Counts characters as `text::characters` splits them, not bytes. For brand "acme" and product
    // "acme|synth" it drops 5 and leaves "synth"; "acme|" alone gives an empty key. The prefix
    // itself is not compared.
    const std::size_t drop = text::characters(brandID).size() + 1;
    const auto characters = text::characters(productID);
    if (characters.size() <= drop) {
        return {};
    }
    // The pieces are views into `productID`, so the pointer difference is the byte offset at which
    // the key starts.
    const auto start = static_cast<std::size_t>(characters[drop].data() - productID.data());
    return productID.substr(start);
}

// Taking the minimum makes the choice independent of the order of the bundles; without an active
// bundle that has an identifier there is none.
std::optional<std::string> lowestActiveBundleID(const Product& product) {
    std::vector<std::string> ids;
    for (const auto& bundle : product.bundles) {
        if (bundle.state == BundleState::active && bundle.bundleID) {
            ids.push_back(*bundle.bundleID);
        }
    }
    const auto lowest = std::min_element(ids.begin(), ids.end(), text::plainLess);
    return lowest == ids.end() ? std::nullopt : std::optional(*lowest);
}

std::vector<std::string> activeFormatTexts(const Product& product) {
    const auto active = product.activeFormats();
    std::vector<std::string> formats;
    // Walks the declared formats rather than the active set, so the order of the texts does not
    // depend on the set.
    for (const auto format : allCases<PluginFormat>()) {
        if (active.contains(format)) {
            formats.emplace_back(rawValue(format));
        }
    }
    return formats;
}

HTTPRequest request(const URL& endpoint, const std::string& anonKey, std::string payload) {
    HTTPRequest request(endpoint, "POST");
    request.timeout = Seconds(requestTimeout);
    request.headers.set("apikey", anonKey);
    request.headers.set("Authorization", "Bearer " + anonKey);
    request.headers.set("content-type", "application/json");
    request.body = std::move(payload);
    return request;
}

/// The request body of one batch: {"items":[...]}.
std::string body(const std::vector<SubmissionItem>& batch) {
    // The ordered type keeps the fields as `to_json` writes them; the plain one would sort them by
    // key.
    nlohmann::ordered_json json;
    json["items"] = batch;
    // Names read from plug-in files may hold bytes that are not UTF-8; they are sent replaced
    // rather than holding back every later submission.
    return lenientJSONText(json);
}

} // namespace

std::vector<SubmissionItem> candidates(const UpdateReport& report, const Catalog& catalog,
                                       const std::set<std::string>& alreadySent) {
    std::unordered_map<std::string, CatalogEntry> index;
    for (const auto& brand : catalog.brands) {
        for (const auto& product : brand.products) {
            // If an ID occurs twice in the catalog, the first product and its brand stay.
            index.try_emplace(product.id, CatalogEntry{&product, &brand});
        }
    }
    std::vector<SubmissionItem> items;
    for (const auto& row : report.products) {
        if (row.state != UpdateState::notInCatalog || alreadySent.contains(row.productID)) {
            continue;
        }
        const auto found = index.find(row.productID);
        // A row without a catalog product has no names to send, and one under the unknown brand
        // has no real vendor to name.
        if (found == index.end() || found->second.brand->id == VendorResolver::unknown) {
            continue;
        }
        const Product& product = *found->second.product;
        const Brand& brand = *found->second.brand;
        items.push_back(SubmissionItem{brand.id, brand.name, productKeyOf(row.productID, brand.id),
                                       product.name, lowestActiveBundleID(product),
                                       activeFormatTexts(product), product.productVersionDisplay()});
    }
    return items;
}

void send(const std::vector<SubmissionItem>& items, const URL& endpoint, const std::string& anonKey,
          const HTTPFetching& fetcher) {
    for (std::size_t start = 0; start < items.size(); start += batchSize) {
        // The last batch may be shorter: with a batch size of 50, 120 items would go out as 50, 50
        // and 20. No items means no request.
        const auto end =
            items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), start + batchSize));
        const std::vector<SubmissionItem> batch(items.begin() + static_cast<std::ptrdiff_t>(start), end);
        const HTTPRequest post = request(endpoint, anonKey, body(batch));
        const int status = fetcher.data(post).response.status;
        // The first refused batch ends the sending by exception, as does a throwing fetcher.
        // Earlier batches have been accepted by then, and the caller is not told how many.
        if (status < 200 || status > 299) {
            throw SourceError::http(status, post.hostForErrors());
        }
    }
}

} // namespace td::SubmissionSender
