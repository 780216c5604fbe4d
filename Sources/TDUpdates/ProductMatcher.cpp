/*
 * Reduces product names to comparison keys and uses them to find the query a name belongs to.
 * match() builds the key of the given name, then takes one of two exclusive routes: a non-empty
 * alias table settles the answer by product ID, otherwise the key of each query is computed and
 * exactly one may be equal.
 */
#include "TDUpdates/ProductMatcher.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDPlatform/RegularExpression.hpp"

#include <algorithm>

namespace td::ProductMatcher {
namespace {

const RegularExpression& trailingWord() {
    static const RegularExpression pattern(R"((?i)\s+(plug-?in|vst3|au)$)");
    return pattern;
}

} // namespace

std::string key(std::string_view name, std::string_view vendorName) {
    std::string cleaned = ProductNamer::cleanName(name);
    // Suffixes can be stacked, so each pass removes one: "Foo VST3 Plug-in" becomes "Foo VST3",
    // then "Foo". The pattern needs white space before the word, so a name that is just "AU"
    // stays.
    while (const auto found = trailingWord().firstMatch(cleaned)) {
        cleaned.erase(found->start(), found->end() - found->start());
    }
    std::string productKey = ProductNamer::nameKey(cleaned);
    const std::string vendorKey = ProductNamer::nameKey(vendorName);
    // The product key must be strictly longer, so a product named exactly like its vendor keeps
    // its key instead of ending up with an empty one.
    if (!vendorKey.empty() && productKey.size() > vendorKey.size() && productKey.starts_with(vendorKey)) {
        productKey.erase(0, vendorKey.size());
    }
    return productKey;
}

std::optional<ProductQuery> match(std::string_view name, std::string_view vendorName,
                                  const std::vector<ProductQuery>& among, const Aliases& aliases) {
    const std::string found = key(name, vendorName);
    if (!aliases.empty()) {
        auto alias = aliases.find(found);
        if (alias == aliases.end()) {
            alias = aliases.find(ProductNamer::nameKey(name));
        }
        if (alias == aliases.end()) {
            return std::nullopt;
        }
        const auto query = std::find_if(among.begin(), among.end(), [&](const ProductQuery& candidate) {
            return candidate.productID == alias->second;
        });
        return query == among.end() ? std::nullopt : std::optional(*query);
    }
    const ProductQuery* matched = nullptr;
    for (const auto& query : among) {
        if (key(query.name, query.vendorName) == found) {
            // A second query with the same key ends the search without a result, even if both
            // queries are identical.
            if (matched) {
                return std::nullopt;
            }
            matched = &query;
        }
    }
    return matched ? std::optional(*matched) : std::nullopt;
}

} // namespace td::ProductMatcher
