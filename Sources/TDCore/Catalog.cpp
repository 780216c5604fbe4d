/*
 * Groups plug-in files into products and products into brands, then answers key lookups by file
 * path. `build` works on lists that run parallel to the records: index i in the keys and the
 * vendors belongs to record i. Vendors start as a guess from each record alone, then two passes
 * correct them by looking at all files together. Only after that are the path maps completed and
 * the records moved into products, which are named, sorted and gathered into brands.
 */
#include "TDCore/Catalog.hpp"

#include "TDCore/ProductNamer.hpp"
#include "TDCore/VendorResolver.hpp"
#include "TDCore/VendorTable.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace td {
namespace {

using MakerCounts = TextMap<std::size_t>;

/// Counts the maker part of each of the record's Audio Unit names.
void countMakers(MakerCounts& counts, const BundleRecord& record) {
    for (const auto& name : record.auNames) {
        if (auto maker = VendorResolver::vendorName(name)) {
            ++counts[std::move(*maker)];
        }
    }
}

/// The maker text with the highest count; among equal counts the first in plain order.
std::optional<std::string> mostFrequent(const MakerCounts& counts) {
    const std::pair<const std::string, std::size_t>* best = nullptr;
    for (const auto& entry : counts) {
        // Equal counts are settled by the text rather than by which entry the map yields first:
        // with "Acme" and "Beta" at 3 each, "Acme" is taken. An empty map leaves `best` null and
        // gives none.
        if (best == nullptr || entry.second > best->second ||
            (entry.second == best->second && text::plainLess(entry.first, best->first))) {
            best = &entry;
        }
    }
    return best != nullptr ? std::optional(best->first) : std::nullopt;
}

/// The vendor key of the one known vendor that has the product in another format, if any.
std::optional<std::string> adoptingVendor(const std::unordered_map<std::string, FormatSet>& vendors,
                                          PluginFormat format) {
    const std::pair<const std::string, FormatSet>* only = nullptr;
    for (const auto& entry : vendors) {
        // A vendor that has the product only in the file's own format is no candidate and doesn't
        // block others. For an unknown VST3 file, with A holding only VST3 and B only AU, A is
        // skipped and B is returned.
        if (!entry.second.containsOtherThan(format)) {
            continue;
        }
        if (only != nullptr) {
            return std::nullopt;
        }
        only = &entry;
    }
    // This test comes after the search for a single candidate on purpose of the count: a vendor
    // with both AU and VST3 can't adopt another VST3 file, yet it still counts as a candidate and
    // so makes a second one ambiguous.
    if (only == nullptr || only->second.contains(format)) {
        return std::nullopt;
    }
    return only->first;
}

/// Passes 3 and 4: a file of no known vendor joins the one vendor that has its product in
/// other formats only.
void adoptUnknownFiles(const std::vector<BundleRecord>& records, const std::vector<std::string>& keys,
                       std::vector<std::string>& vendors) {
    // Filled completely from the known files before any file is adopted, so an adoption doesn't
    // affect later ones and the result doesn't depend on the order of the records.
    std::unordered_map<std::string, std::unordered_map<std::string, FormatSet>> formatsByKey;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (vendors[i] != VendorResolver::unknown) {
            formatsByKey[keys[i]][vendors[i]].insert(records[i].format);
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (vendors[i] != VendorResolver::unknown) {
            continue;
        }
        const auto found = formatsByKey.find(keys[i]);
        if (found == formatsByKey.end()) {
            continue;
        }
        if (auto vendor = adoptingVendor(found->second, records[i].format)) {
            vendors[i] = std::move(*vendor);
        }
    }
}

/// Passes 5 and 6: all files of a vendor move to a distributor when the distributor's name is
/// what the vendor's Audio Unit names mostly say.
void moveToDistributors(const std::vector<BundleRecord>& records, std::vector<std::string>& vendors) {
    std::unordered_map<std::string, MakerCounts> countsByVendor;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Files still without a known vendor are counted together under the unknown key, so they
        // too can move as one group.
        countMakers(countsByVendor[vendors[i]], records[i]);
    }
    // Moves are collected first and applied once per file, so they don't chain: with A moving to B
    // and B to C, the files of A end at B.
    std::unordered_map<std::string, std::string> moves;
    for (const auto& [vendor, counts] : countsByVendor) {
        const auto maker = mostFrequent(counts);
        if (!maker) {
            continue;
        }
        const auto distributor = VendorTable::row(VendorTable::distributors(), *maker);
        if (distributor && *distributor != vendor) {
            moves.emplace(vendor, *distributor);
        }
    }
    for (auto& vendor : vendors) {
        if (const auto found = moves.find(vendor); found != moves.end()) {
            vendor = found->second;
        }
    }
}

/// Passes 7 and 8: the records grouped by product ID, each product's files sorted by path.
std::unordered_map<std::string, std::vector<Product>> groupProducts(std::vector<BundleRecord>& records,
                                                                    const std::vector<std::string>& keys,
                                                                    const std::vector<std::string>& vendors) {
    std::unordered_map<std::string, std::vector<std::size_t>> members;
    std::vector<std::string> productIDs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string id = vendors[i] + "|" + keys[i];
        auto& list = members[id];
        // An empty list means the ID is new. Noting IDs in order of first appearance keeps the
        // grouping independent of the hash map's order.
        if (list.empty()) {
            productIDs.push_back(std::move(id));
        }
        list.push_back(i);
    }
    std::unordered_map<std::string, std::vector<Product>> productsByVendor;
    for (auto& id : productIDs) {
        auto& indices = members[id];
        // Must run before this product's records are moved out below, since it reads their paths.
        // Files with equal paths keep their input order.
        std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
            return text::plainLess(records[a].url.path(), records[b].url.path());
        });
        Product product;
        product.vendorKey = vendors[indices.front()];
        product.bundles.reserve(indices.size());
        for (const std::size_t index : indices) {
            product.bundles.push_back(std::move(records[index]));
        }
        // Needs the sorted files, because the name comes from the first one that fits.
        product.name = Catalog::productName(product.bundles);
        product.id = std::move(id);
        productsByVendor[product.vendorKey].push_back(std::move(product));
    }
    return productsByVendor;
}

} // namespace

// The start value is a `std::size_t` because `accumulate` sums in the type of its start value; a
// plain 0 would sum in `int`.
std::size_t Brand::fileCount() const {
    return std::accumulate(
        products.begin(), products.end(), std::size_t{0},
        [](std::size_t sum, const Product& product) { return sum + product.bundles.size(); });
}

// Takes the records by value, since the files end up inside the products. Two records with one
// path share a map entry, where the later one's keys stay, though both remain as files.
Catalog Catalog::build(std::vector<BundleRecord> records, const text::LocalizedStandardOrder& order) {
    Catalog catalog;
    std::vector<std::string> keys;
    std::vector<std::string> vendors;
    keys.reserve(records.size());
    vendors.reserve(records.size());
    catalog.keyByPath.reserve(records.size());
    catalog.vendorByPath.reserve(records.size());
    for (const auto& record : records) {
        keys.push_back(ProductNamer::productKey(record));
        catalog.keyByPath.insert_or_assign(record.url.path(), keys.back());
    }
    for (const auto& record : records) {
        vendors.push_back(VendorResolver::key(record.bundleID, record.auNames));
    }
    adoptUnknownFiles(records, keys, vendors);
    moveToDistributors(records, vendors);
    // Has to come after both correcting passes, to store the final vendors, and before
    // `groupProducts`, which moves the records and their paths away.
    for (std::size_t i = 0; i < records.size(); ++i) {
        catalog.vendorByPath.insert_or_assign(records[i].url.path(), vendors[i]);
    }

    auto productsByVendor = groupProducts(records, keys, vendors);
    catalog.brands.reserve(productsByVendor.size());
    for (auto& [vendor, products] : productsByVendor) {
        std::sort(products.begin(), products.end(),
                  [&](const Product& a, const Product& b) { return productPrecedes(a, b, order); });
        Brand brand;
        brand.id = vendor;
        // The name may be counted from the products' files, so it is made before the products are
        // moved into the brand.
        brand.name = brandName(vendor, products);
        brand.products = std::move(products);
        catalog.brands.push_back(std::move(brand));
    }
    std::sort(catalog.brands.begin(), catalog.brands.end(),
              [&](const Brand& a, const Brand& b) { return brandPrecedes(a, b, order); });
    return catalog;
}

// A path that wasn't in the build gives the unknown key, even if the record alone would resolve to
// a vendor.
std::string Catalog::vendorKey(const BundleRecord& record) const {
    const auto found = vendorByPath.find(record.url.path());
    return found != vendorByPath.end() ? found->second : std::string(VendorResolver::unknown);
}

// A product key depends on the record alone, so for a path not in the build it can be computed
// afresh.
std::string Catalog::productKey(const BundleRecord& record) const {
    const auto found = keyByPath.find(record.url.path());
    return found != keyByPath.end() ? found->second : ProductNamer::productKey(record);
}

// Prefers the first AU file with Audio Unit names, then the first VST3 file, then the first file
// of any kind. With an empty list `chosen` stays at the end and the name is empty.
std::string Catalog::productName(const std::vector<BundleRecord>& sortedRecords) {
    const auto first = [&](auto predicate) {
        return std::find_if(sortedRecords.begin(), sortedRecords.end(), predicate);
    };
    auto chosen =
        first([](const BundleRecord& r) { return r.format == PluginFormat::au && !r.auNames.empty(); });
    if (chosen == sortedRecords.end()) {
        chosen = first([](const BundleRecord& r) { return r.format == PluginFormat::vst3; });
    }
    if (chosen == sortedRecords.end()) {
        chosen = sortedRecords.begin();
    }
    return chosen != sortedRecords.end() ? ProductNamer::displayName(*chosen) : std::string();
}

// A display name from the table wins over the most frequent maker text, and the key itself is the
// last resort.
std::string Catalog::brandName(std::string_view key, const std::vector<Product>& products) {
    if (auto name = VendorTable::row(VendorTable::displayNames(), key)) {
        return std::move(*name);
    }
    MakerCounts counts;
    for (const auto& product : products) {
        for (const auto& record : product.bundles) {
            countMakers(counts, record);
        }
    }
    if (auto maker = mostFrequent(counts)) {
        return std::move(*maker);
    }
    return key == VendorResolver::unknown ? std::string("Unknown") : std::string(key);
}

// Products whose names compare equal are ordered by ID, which keeps their order fixed although
// `std::sort` isn't stable.
bool Catalog::productPrecedes(const Product& a, const Product& b, const text::LocalizedStandardOrder& order) {
    const auto byName = order.compare(a.name, b.name);
    return byName != 0 ? byName < 0 : text::plainLess(a.id, b.id);
}

// More files come first: a brand with 12 files precedes one with 3 whatever their names. Name and
// then ID decide only between equal counts.
bool Catalog::brandPrecedes(const Brand& a, const Brand& b, const text::LocalizedStandardOrder& order) {
    const std::size_t aFiles = a.fileCount();
    const std::size_t bFiles = b.fileCount();
    if (aFiles != bFiles) {
        return aFiles > bFiles;
    }
    const auto byName = order.compare(a.name, b.name);
    return byName != 0 ? byName < 0 : text::plainLess(a.id, b.id);
}

} // namespace td
