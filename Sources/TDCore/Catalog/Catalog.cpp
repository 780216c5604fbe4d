#include "TDCore/Catalog/Catalog.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Catalog/VendorTable.hpp"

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
        if (best == nullptr || entry.second > best->second ||
            (entry.second == best->second && text::plainLess(entry.first, best->first))) {
            best = &entry;
        }
    }
    return best != nullptr ? std::optional(best->first) : std::nullopt;
}

/// The formats of the known files of one product key, by vendor.
using VendorFormats = std::vector<std::pair<std::string_view, FormatSet>>;

/// The vendor key of the one known vendor that has the product in another format, if any.
std::optional<std::string> adoptingVendor(const VendorFormats& vendors, PluginFormat format) {
    const std::pair<std::string_view, FormatSet>* only = nullptr;
    for (const auto& entry : vendors) {
        if (!entry.second.containsOtherThan(format)) {
            continue;
        }
        if (only != nullptr) {
            return std::nullopt;
        }
        only = &entry;
    }
    if (only == nullptr || only->second.contains(format)) {
        return std::nullopt;
    }
    return std::string(only->first);
}

/// Passes 3 and 4: a file of no known vendor joins the one vendor that has its product in
/// other formats only. The formats are those of the known files alone: adopting a file does
/// not change what the next one sees.
void adoptUnknownFiles(const RecordList& records, const std::vector<std::string>& keys,
                       std::vector<std::string>& vendors) {
    std::unordered_map<std::string_view, VendorFormats> formatsByKey;
    formatsByKey.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (vendors[i] == VendorResolver::unknown) {
            continue;
        }
        auto& known = formatsByKey[keys[i]];
        auto vendor = std::find_if(known.begin(), known.end(),
                                   [&](const auto& entry) { return entry.first == vendors[i]; });
        if (vendor == known.end()) {
            vendor = known.insert(known.end(), {vendors[i], FormatSet{}});
        }
        vendor->second.insert(records[i].format);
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
void moveToDistributors(const RecordList& records, std::vector<std::string>& vendors) {
    std::unordered_map<std::string, MakerCounts> countsByVendor;
    for (std::size_t i = 0; i < records.size(); ++i) {
        countMakers(countsByVendor[vendors[i]], records[i]);
    }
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

struct ProductIDHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& id) const noexcept {
        const std::hash<std::string_view> hash;
        return hash(id.first) * 31U + hash(id.second);
    }
};

/// Passes 7 and 8: the records grouped by product ID, each product's files sorted by path.
std::unordered_map<std::string, std::vector<Product>> groupProducts(const RecordList& records,
                                                                    const std::vector<std::string>& keys,
                                                                    const std::vector<std::string>& vendors) {
    // Number the products in the order their first files come, then lay out each product's
    // files contiguously (a counting sort), so that no list per product grows as it fills.
    std::unordered_map<std::pair<std::string_view, std::string_view>, std::size_t, ProductIDHash> numbers;
    numbers.reserve(records.size());
    std::vector<std::size_t> productOf(records.size());
    std::vector<std::size_t> firstFile;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto [found, added] = numbers.try_emplace({vendors[i], keys[i]}, firstFile.size());
        if (added) {
            firstFile.push_back(i);
        }
        productOf[i] = found->second;
    }
    std::vector<std::size_t> start(firstFile.size() + 1, 0);
    for (const std::size_t product : productOf) {
        ++start[product + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::size_t> files(records.size());
    std::vector<std::size_t> filled(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        files[filled[productOf[i]]++] = i;
    }

    std::unordered_map<std::string, std::vector<Product>> productsByVendor;
    for (std::size_t product = 0; product < firstFile.size(); ++product) {
        const auto first = files.begin() + static_cast<std::ptrdiff_t>(start[product]);
        const auto last = files.begin() + static_cast<std::ptrdiff_t>(start[product + 1]);
        std::stable_sort(first, last, [&](std::size_t a, std::size_t b) {
            return text::plainLess(records[a].url.path(), records[b].url.path());
        });
        const std::size_t representative = firstFile[product];
        Product entry;
        entry.vendorKey = vendors[representative];
        entry.id.reserve(entry.vendorKey.size() + 1 + keys[representative].size());
        entry.id.append(entry.vendorKey).append("|").append(keys[representative]);
        std::vector<const BundleRecord*> bundles;
        bundles.reserve(static_cast<std::size_t>(last - first));
        for (auto file = first; file != last; ++file) {
            bundles.push_back(records.references()[*file]);
        }
        entry.bundles = RecordList(records.storage(), std::move(bundles));
        entry.name = Catalog::productName(entry.bundles);
        productsByVendor[entry.vendorKey].push_back(std::move(entry));
    }
    return productsByVendor;
}

} // namespace

std::size_t Brand::fileCount() const {
    return std::accumulate(
        products.begin(), products.end(), std::size_t{0},
        [](std::size_t sum, const Product& product) { return sum + product.bundles.size(); });
}

Catalog Catalog::build(std::vector<BundleRecord> records, const text::LocalizedStandardOrder& order) {
    return build(RecordList(std::move(records)), order);
}

Catalog Catalog::build(const RecordList& records, const text::LocalizedStandardOrder& order) {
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
        brand.name = brandName(vendor, products);
        brand.products = std::move(products);
        catalog.brands.push_back(std::move(brand));
    }
    std::sort(catalog.brands.begin(), catalog.brands.end(),
              [&](const Brand& a, const Brand& b) { return brandPrecedes(a, b, order); });
    return catalog;
}

std::string Catalog::vendorKey(const BundleRecord& record) const {
    const auto found = vendorByPath.find(record.url.path());
    return found != vendorByPath.end() ? found->second : std::string(VendorResolver::unknown);
}

std::string Catalog::productKey(const BundleRecord& record) const {
    const auto found = keyByPath.find(record.url.path());
    return found != keyByPath.end() ? found->second : ProductNamer::productKey(record);
}

std::string Catalog::productName(const RecordList& sortedRecords) {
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

bool Catalog::productPrecedes(const Product& a, const Product& b, const text::LocalizedStandardOrder& order) {
    const auto byName = order.compare(a.name, b.name);
    return byName != 0 ? byName < 0 : text::plainLess(a.id, b.id);
}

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
