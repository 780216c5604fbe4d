#include "TDUpdates/Finding/ProductMatcher.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/TextEndScan.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace td::ProductMatcher {
namespace {

/// The range [start, end) of a format word at the end of `name` (plugin, plug-in, vst3 or au in
/// any letter case, before one final line break at most) with the white space before it, which
/// must not be empty; none when there is none. Reads the text from its end, so a long run of white
/// space costs one pass over it.
std::optional<std::pair<std::size_t, std::size_t>> trailingWord(std::string_view name) {
    static constexpr std::array<std::string_view, 4> words{"plugin", "plug-in", "vst3", "au"};
    const std::size_t end = textEnd::suffixEnd(name);
    for (const std::string_view word : words) {
        if (const auto start = textEnd::foldedWordStart(name, end, word)) {
            const std::size_t blank = textEnd::whiteSpaceStart(name, *start);
            return blank < *start ? std::optional(std::pair{blank, end}) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::string key(std::string_view name, std::string_view vendorName) {
    std::string cleaned = ProductNamer::cleanName(name);
    while (const auto found = trailingWord(cleaned)) {
        cleaned.erase(found->first, found->second - found->first);
    }
    std::string productKey = ProductNamer::nameKey(cleaned);
    const std::string vendorKey = ProductNamer::nameKey(vendorName);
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
            if (matched) {
                return std::nullopt;
            }
            matched = &query;
        }
    }
    return matched ? std::optional(*matched) : std::nullopt;
}

} // namespace td::ProductMatcher
