/*
 * Matches a data item to bundles by folder first and by name key second. Building an Index groups
 * the records under their parent folder, with each product key worked out once; a query then looks
 * up the item's folder and compares keys there.
 */
#include "TDCore/DataOwnership.hpp"

#include "TDCore/ProductNamer.hpp"

#include <algorithm>

namespace td::DataOwnership {
namespace {

constexpr std::size_t shortestKey = 3;

/// The number of user-perceived characters, for the length rule of keys.
std::size_t characterCount(const std::string& key) {
    return text::isASCII(key) ? key.size() : text::characters(key).size();
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.starts_with(prefix);
}

} // namespace

Index::Index(std::vector<BundleRecord> records) : records_(std::move(records)) {
    // Positions rather than pointers go into the map, so they still hold when the Index is copied
    // or moved.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        byFolder_[records_[i].url.parent().path()].emplace_back(i, ProductNamer::productKey(records_[i]));
    }
}

std::vector<BundleRecord> Index::owners(const DataItem& item) const {
    std::vector<BundleRecord> out;
    const std::string itemKey = ProductNamer::nameKey(item.stem());
    if (characterCount(itemKey) < shortestKey) {
        return out;
    }
    const auto found = byFolder_.find(item.url.parent().path());
    if (found == byFolder_.end()) {
        return out;
    }
    for (const auto& [index, key] : found->second) {
        // With item key "abcdef", the product keys "abc" and "abcdefgh" both match, but "ab" is
        // too short to count although it is a prefix.
        if (characterCount(key) >= shortestKey && (startsWith(itemKey, key) || startsWith(key, itemKey))) {
            out.push_back(records_[index]);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const BundleRecord& a, const BundleRecord& b) {
        return text::plainLess(a.url.path(), b.url.path());
    });
    return out;
}

std::vector<BundleRecord> owners(const DataItem& item, std::vector<BundleRecord> records) {
    return Index(std::move(records)).owners(item);
}

} // namespace td::DataOwnership
