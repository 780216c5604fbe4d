#include "TDCore/Catalog/Catalog.hpp"

#include "TDCore/Catalog/MakerNames.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Catalog/VendorTable.hpp"
#include "TDCore/Records/HashGroups.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace td {
namespace {

/// Maker names, as slices of the records' Audio Unit names, with their counts.
using MakerCounts = TextViewMap<std::size_t>;

/// Counts the maker part of each of the record's Audio Unit names.
void countMakers(MakerCounts& counts, const BundleRecord& record) {
    for (const auto& name : record.auNames) {
        if (const auto maker = VendorResolver::vendorNameIn(name)) {
            ++counts[*maker];
        }
    }
}

/// The maker text with the highest count; among equal counts the first in plain order.
std::optional<std::string> mostFrequent(const MakerCounts& counts) {
    const std::pair<const std::string_view, std::size_t>* best = nullptr;
    for (const auto& entry : counts) {
        if (best == nullptr || entry.second > best->second ||
            (entry.second == best->second && text::plainLess(entry.first, best->first))) {
            best = &entry;
        }
    }
    return best != nullptr ? std::optional(std::string(best->first)) : std::nullopt;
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
/// not change what the next one sees. Only the product keys of unknown files are looked at.
void adoptUnknownFiles(const RecordList& records, const std::vector<std::string>& keys,
                       std::vector<std::string>& vendors) {
    std::unordered_map<std::string_view, VendorFormats> formatsByKey;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (vendors[i] == VendorResolver::unknown) {
            formatsByKey.try_emplace(keys[i]);
        }
    }
    if (formatsByKey.empty()) {
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto found = formatsByKey.find(keys[i]);
        if (vendors[i] == VendorResolver::unknown || found == formatsByKey.end()) {
            continue;
        }
        auto& known = found->second;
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

/// The tally of the makers that each vendor's files mention; the keys refer to `vendors`.
using MakerTallies = std::unordered_map<std::string_view, MakerNames::Tally>;

MakerTallies makerTallies(const MakerNames& makers, const std::vector<std::string>& vendors) {
    MakerTallies tallies;
    for (const auto& mention : makers.mentions()) {
        ++tallies[vendors[mention.record]][mention.maker];
    }
    return tallies;
}

/// The most frequent maker text of the vendor's files, by its tally; counted over the records
/// themselves when the tally cannot tell which spelling was met first.
std::optional<std::string> mostFrequentMaker(const RecordList& records,
                                             const std::vector<std::string>& vendors, std::string_view vendor,
                                             const MakerNames& makers, const MakerNames::Tally& tally) {
    if (!makers.hasSpelledAlike(tally)) {
        const auto maker = makers.mostFrequent(tally);
        return maker ? std::optional(std::string(makers.text(*maker))) : std::nullopt;
    }
    MakerCounts counts;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (vendors[i] == vendor) {
            countMakers(counts, records[i]);
        }
    }
    return mostFrequent(counts);
}

/// Passes 5 and 6: all files of a vendor move to a distributor when the distributor's name is
/// what the vendor's Audio Unit names mostly say.
void moveToDistributors(const RecordList& records, const MakerNames& makers,
                        std::vector<std::string>& vendors) {
    // The keys are copies: the vendors they name are overwritten below.
    std::unordered_map<std::string, std::string> moves;
    for (const auto& [vendor, tally] : makerTallies(makers, vendors)) {
        const auto maker = mostFrequentMaker(records, vendors, vendor, makers, tally);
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
/// The products by vendor key; the keys refer to `vendors`.
std::unordered_map<std::string_view, std::vector<Product>>
groupProducts(const RecordList& records, const std::vector<std::string>& keys,
              const std::vector<std::string>& vendors) {
    // The products in the order their first files come, each product's files laid out together.
    std::vector<std::size_t> hashes;
    hashes.reserve(records.size());
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < records.size(); ++i) {
        hashes.push_back(hash(vendors[i]) * 31U + hash(keys[i]));
    }
    auto products = HashGroups::of(
        hashes, [&](std::size_t a, std::size_t b) { return vendors[a] == vendors[b] && keys[a] == keys[b]; });

    std::unordered_map<std::string_view, std::vector<Product>> productsByVendor;
    std::vector<std::size_t>& files = products.items;
    for (std::size_t product = 0; product < products.size(); ++product) {
        const auto first = files.begin() + static_cast<std::ptrdiff_t>(products.starts[product]);
        const auto last = files.begin() + static_cast<std::ptrdiff_t>(products.starts[product + 1]);
        const std::size_t representative = *first;
        std::stable_sort(first, last, [&](std::size_t a, std::size_t b) {
            return text::plainLess(records[a].url.path(), records[b].url.path());
        });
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
        productsByVendor[vendors[representative]].push_back(std::move(entry));
    }
    return productsByVendor;
}

/// `Catalog::brandName`, with the makers counted beforehand where their tally can tell.
std::string brandNameOf(std::string_view key, const std::vector<Product>& products, const MakerNames& makers,
                        const MakerTallies& tallies) {
    const auto tally = tallies.find(key);
    if (tally != tallies.end() && makers.hasSpelledAlike(tally->second)) {
        return Catalog::brandName(key, products);
    }
    if (auto name = VendorTable::row(VendorTable::displayNames(), key)) {
        return std::move(*name);
    }
    if (tally != tallies.end()) {
        return std::string(makers.text(*makers.mostFrequent(tally->second)));
    }
    return key == VendorResolver::unknown ? std::string("Unknown") : std::string(key);
}

/// Brand order over file counts counted beforehand.
bool brandPrecedes(std::size_t aFiles, const Brand& a, std::size_t bFiles, const Brand& b,
                   const text::LocalizedStandardOrder& order) {
    if (aFiles != bFiles) {
        return aFiles > bFiles;
    }
    const auto byName = order.compare(a.name, b.name);
    return byName != 0 ? byName < 0 : text::plainLess(a.id, b.id);
}

/// The brands sorted by `Catalog::brandPrecedes`, each brand's files counted once.
std::vector<Brand> sortedBrands(std::vector<Brand> brands, const text::LocalizedStandardOrder& order) {
    std::vector<std::pair<std::size_t, Brand>> counted;
    counted.reserve(brands.size());
    for (auto& brand : brands) {
        const std::size_t files = brand.fileCount();
        counted.emplace_back(files, std::move(brand));
    }
    std::sort(counted.begin(), counted.end(), [&](const auto& a, const auto& b) {
        return brandPrecedes(a.first, a.second, b.first, b.second, order);
    });
    brands.clear();
    for (auto& entry : counted) {
        brands.push_back(std::move(entry.second));
    }
    return brands;
}

/// Each record with the position among `brands` of the vendor that its path's keys hold.
std::vector<std::pair<const BundleRecord*, std::size_t>>
brandsOfRecords(const std::vector<Brand>& brands, const RecordList& records, const PathKeys& keysByPath,
                const std::vector<std::uint32_t>& pathNumbers) {
    std::unordered_map<std::string_view, std::size_t> positions;
    positions.reserve(brands.size());
    for (std::size_t position = 0; position < brands.size(); ++position) {
        positions.emplace(brands[position].id, position);
    }
    std::vector<std::pair<const BundleRecord*, std::size_t>> out;
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.emplace_back(records.references()[i], positions.at(keysByPath.vendorOf(pathNumbers[i])));
    }
    return out;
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
    catalog.records = records.storage();
    std::vector<std::string> keys;
    std::vector<std::string> vendors;
    keys.reserve(records.size());
    vendors.reserve(records.size());
    catalog.keysByPath = PathKeys(records.size());
    // Each record's path is numbered while the record is at hand; its keys are filled in once final.
    std::vector<std::uint32_t> pathNumbers;
    pathNumbers.reserve(records.size());
    MakerNames makers;
    for (const auto& record : records) {
        if (!record.auNames.empty()) {
            makers.add(keys.size(), record);
        }
        keys.push_back(ProductNamer::productKey(record));
        vendors.push_back(VendorResolver::key(record.bundleID, record.auNames));
        pathNumbers.push_back(catalog.keysByPath.add(record.url.path()));
    }
    adoptUnknownFiles(records, keys, vendors);
    moveToDistributors(records, makers, vendors);

    auto productsByVendor = groupProducts(records, keys, vendors);
    const MakerTallies tallies = makerTallies(makers, vendors);
    catalog.brands.reserve(productsByVendor.size());
    for (auto& [vendor, products] : productsByVendor) {
        std::sort(products.begin(), products.end(),
                  [&](const Product& a, const Product& b) { return productPrecedes(a, b, order); });
        Brand brand;
        brand.id = vendor;
        brand.name = brandNameOf(vendor, products, makers, tallies);
        brand.products = std::move(products);
        catalog.brands.push_back(std::move(brand));
    }
    catalog.brands = sortedBrands(std::move(catalog.brands), order);

    // Where two records have one path, the later one's keys stay.
    for (std::size_t i = 0; i < records.size(); ++i) {
        catalog.keysByPath.set(pathNumbers[i], std::move(vendors[i]), std::move(keys[i]));
    }
    catalog.brandOfInput = brandsOfRecords(catalog.brands, records, catalog.keysByPath, pathNumbers);
    return catalog;
}

std::string Catalog::vendorKey(const BundleRecord& record) const {
    return std::string(keysByPath.vendor(record.url.path()).value_or(VendorResolver::unknown));
}

std::string Catalog::productKey(const BundleRecord& record) const {
    const auto key = keysByPath.productKey(record.url.path());
    return key ? std::string(*key) : ProductNamer::productKey(record);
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
    return td::brandPrecedes(a.fileCount(), a, b.fileCount(), b, order);
}

} // namespace td
