#include "TDCore/Catalog/Catalog.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Catalog/VendorTable.hpp"
#include "TDCore/Records/HashGroups.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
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

using RecordKeys = CatalogBuilder::Keys;

/// The formats of the known files of one product key, by vendor.
using VendorFormats = std::vector<std::pair<std::uint32_t, FormatSet>>;

/// The one known vendor that has the product in another format, if any.
std::optional<std::uint32_t> adoptingVendor(const VendorFormats& vendors, PluginFormat format) {
    const std::pair<std::uint32_t, FormatSet>* only = nullptr;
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
    return only->first;
}

/// Passes 3 and 4: a file of no known vendor joins the one vendor that has its product in
/// other formats only. The formats are those of the known files alone: adopting a file does
/// not change what the next one sees. Only the product keys of unknown files are looked at.
void adoptUnknownFiles(const RecordList& records, RecordKeys& keys) {
    std::unordered_map<std::uint32_t, VendorFormats> formatsByKey;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (keys.vendors[i] == keys.unknown) {
            formatsByKey.try_emplace(keys.products[i]);
        }
    }
    if (formatsByKey.empty()) {
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto found = formatsByKey.find(keys.products[i]);
        if (keys.vendors[i] == keys.unknown || found == formatsByKey.end()) {
            continue;
        }
        auto& known = found->second;
        auto vendor = std::find_if(known.begin(), known.end(),
                                   [&](const auto& entry) { return entry.first == keys.vendors[i]; });
        if (vendor == known.end()) {
            vendor = known.insert(known.end(), {keys.vendors[i], FormatSet{}});
        }
        vendor->second.insert(records[i].format);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (keys.vendors[i] != keys.unknown) {
            continue;
        }
        const auto found = formatsByKey.find(keys.products[i]);
        if (found == formatsByKey.end()) {
            continue;
        }
        if (const auto vendor = adoptingVendor(found->second, records[i].format)) {
            keys.vendors[i] = *vendor;
        }
    }
}

/// The tally of the makers that each vendor's files mention, by vendor number.
using MakerTallies = std::unordered_map<std::uint32_t, MakerNames::Tally>;

MakerTallies makerTallies(const MakerNames& makers, const std::vector<std::uint32_t>& vendors) {
    MakerTallies tallies;
    for (const auto& mention : makers.mentions()) {
        ++tallies[vendors[mention.record]][mention.maker];
    }
    return tallies;
}

/// The most frequent maker text of the vendor's files, by its tally; counted over the records
/// themselves when the tally cannot tell which spelling was met first.
std::optional<std::string> mostFrequentMaker(const RecordList& records,
                                             const std::vector<std::uint32_t>& vendors, std::uint32_t vendor,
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
void moveToDistributors(const RecordList& records, const MakerNames& makers, RecordKeys& keys) {
    std::unordered_map<std::uint32_t, std::uint32_t> moves;
    for (const auto& [vendor, tally] : makerTallies(makers, keys.vendors)) {
        const auto maker = mostFrequentMaker(records, keys.vendors, vendor, makers, tally);
        if (!maker) {
            continue;
        }
        const auto distributor = VendorTable::row(VendorTable::distributors(), *maker);
        if (distributor && *distributor != keys.names.text(vendor)) {
            moves.emplace(vendor, keys.names.number(*distributor));
        }
    }
    for (auto& vendor : keys.vendors) {
        if (const auto found = moves.find(vendor); found != moves.end()) {
            vendor = found->second;
        }
    }
}

/// The products of one vendor, by its number.
struct VendorProducts {
    std::uint32_t vendor = 0;
    std::vector<Product> products;
};

/// Sorts a product's files by path in plain order, keeping the input order of equal paths. A
/// product has a few files, which an insertion sort orders without taking memory for the work.
void sortByPath(const CatalogBuilder::Files& noted, std::span<std::size_t> files) {
    const auto precedes = [&](std::size_t a, std::size_t b) {
        return text::plainLess(noted.path(a), noted.path(b));
    };
    constexpr std::size_t few = 16;
    if (files.size() > few) {
        std::stable_sort(files.begin(), files.end(), precedes);
        return;
    }
    for (std::size_t i = 1; i < files.size(); ++i) {
        const std::size_t file = files[i];
        std::size_t j = i;
        for (; j > 0 && precedes(file, files[j - 1]); --j) {
            files[j] = files[j - 1];
        }
        files[j] = file;
    }
}

/// The file a product is named after, `Catalog::productName`'s choice among its sorted files.
std::size_t nameSource(const CatalogBuilder::Files& noted, std::span<const std::size_t> sortedFiles) {
    std::size_t chosen = sortedFiles.front();
    for (const std::size_t file : sortedFiles) {
        if (noted.nameRank(file) > noted.nameRank(chosen)) {
            chosen = file;
        }
    }
    return chosen;
}

/// One product: its files, as positions among the records added, sorted by path, and the same
/// files as a list of records.
Product productOf(const RecordKeys& keys, const CatalogBuilder::Files& noted,
                  std::span<const std::size_t> files, RecordList bundles) {
    // The files of a product share both keys.
    const std::size_t any = files.front();
    Product product;
    product.vendorKey = keys.names.text(keys.vendors[any]);
    const std::string_view productKey = keys.names.text(keys.products[any]);
    product.id.reserve(product.vendorKey.size() + 1 + productKey.size());
    product.id.append(product.vendorKey).append("|").append(productKey);
    product.bundles = std::move(bundles);
    product.name = noted.displayName(nameSource(noted, files));
    return product;
}

/// Passes 7 and 8: the records grouped by product ID, each product's files sorted by path. The
/// products by vendor in the order of the vendor numbers; each vendor's in the order their first
/// files come.
std::vector<VendorProducts> groupProducts(const RecordList& records, const RecordKeys& keys,
                                          const CatalogBuilder::Files& noted) {
    // A product is a pair of key numbers, so the pair itself is a hash that only equal pairs share.
    std::vector<std::size_t> hashes;
    hashes.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        hashes.push_back((static_cast<std::size_t>(keys.vendors[i]) << 32U) | keys.products[i]);
    }
    auto groups = HashGroups::of(hashes, [](std::size_t, std::size_t) { return true; });
    const auto filesOf = [&](std::size_t product) {
        return std::span(groups.items).subspan(groups.starts[product], groups.groupSize(product));
    };
    const auto vendorOf = [&](std::size_t product) { return keys.vendors[filesOf(product).front()]; };

    // Every product's files sorted by path, one product after another, in one list that each
    // product's list is a slice of.
    std::vector<const BundleRecord*> sorted;
    sorted.reserve(groups.items.size());
    for (std::size_t product = 0; product < groups.size(); ++product) {
        sortByPath(noted, filesOf(product));
        for (const std::size_t file : filesOf(product)) {
            sorted.push_back(records.references()[file]);
        }
    }
    const RecordList files(records.storage(), std::move(sorted));

    // Each vendor's list is made to size first, so that the products can then be made in the
    // order of their first files: what the walk copied of the records is read in about the order
    // it was written, where making them vendor by vendor would jump all over it.
    std::vector<std::uint32_t> productsOf(keys.names.size(), 0);
    for (std::size_t product = 0; product < groups.size(); ++product) {
        ++productsOf[vendorOf(product)];
    }
    std::vector<VendorProducts> out;
    std::vector<std::uint32_t> entryOf(keys.names.size(), 0);
    for (std::uint32_t vendor = 0; vendor < productsOf.size(); ++vendor) {
        if (productsOf[vendor] != 0) {
            entryOf[vendor] = static_cast<std::uint32_t>(out.size());
            out.push_back(VendorProducts{vendor, {}});
            out.back().products.reserve(productsOf[vendor]);
        }
    }
    for (std::size_t product = 0; product < groups.size(); ++product) {
        out[entryOf[vendorOf(product)]].products.push_back(
            productOf(keys, noted, filesOf(product),
                      RecordList(files, groups.starts[product], groups.groupSize(product))));
    }
    return out;
}

/// `Catalog::brandName`, with the makers counted beforehand where their tally can tell.
std::string brandNameOf(std::uint32_t vendor, std::string_view key, const std::vector<Product>& products,
                        const MakerNames& makers, const MakerTallies& tallies) {
    const auto tally = tallies.find(vendor);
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
brandsOfRecords(const std::vector<Brand>& brands, const RecordList& records, const KeyNames& names,
                const PathKeys& keysByPath, const std::vector<std::uint32_t>& pathNumbers) {
    std::vector<std::size_t> brandOfVendor(names.size());
    for (std::size_t position = 0; position < brands.size(); ++position) {
        brandOfVendor[names.find(brands[position].id)] = position;
    }
    std::vector<std::pair<const BundleRecord*, std::size_t>> out;
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.emplace_back(records.references()[i], brandOfVendor[keysByPath.vendorOf(pathNumbers[i])]);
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
    auto paths = std::make_shared<TextIndex>(records.size());
    CatalogBuilder builder(records.size(), paths);
    for (const auto& record : records) {
        builder.add(record, paths->insert(record.url.path()).first, ProductNamer::productKey(record));
    }
    return std::move(builder).finish(records, order);
}

CatalogBuilder::Files::Files(std::size_t records) {
    constexpr std::size_t typicalTexts = 80;
    texts_.reserve(records * typicalTexts);
    starts_.reserve(2 * records + 1);
    nameRanks_.reserve(records);
    namedAsIs_.reserve(records);
}

void CatalogBuilder::Files::add(const BundleRecord& record) {
    texts_.append(record.url.path());
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    const std::string_view auName = ProductNamer::auProductName(record);
    texts_.append(!auName.empty() ? auName : std::string_view(record.fileStem));
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    nameRanks_.push_back(static_cast<std::uint8_t>(Catalog::nameRank(record)));
    namedAsIs_.push_back(!auName.empty());
}

std::string CatalogBuilder::Files::displayName(std::size_t record) const {
    const std::string_view name = text(2 * record + 1);
    return namedAsIs_[record] ? std::string(name) : ProductNamer::cleanName(name);
}

CatalogBuilder::CatalogBuilder(std::size_t records, std::shared_ptr<const TextIndex> paths)
    : files_(records), paths_(std::move(paths)) {
    keys_.unknown = keys_.names.number(VendorResolver::unknown);
    keys_.vendors.reserve(records);
    keys_.products.reserve(records);
    pathNumbers_.reserve(records);
}

void CatalogBuilder::add(const BundleRecord& record, std::uint32_t pathNumber, std::string_view productKey) {
    if (!record.auNames.empty()) {
        makers_.add(pathNumbers_.size(), record);
    }
    keys_.products.push_back(keys_.names.number(productKey));
    keys_.vendors.push_back(keys_.names.number(VendorResolver::key(record.bundleID, record.auNames)));
    pathNumbers_.push_back(pathNumber);
    files_.add(record);
}

Catalog CatalogBuilder::finish(const RecordList& records, const text::LocalizedStandardOrder& order) && {
    Catalog catalog;
    catalog.records = records.storage();
    adoptUnknownFiles(records, keys_);
    moveToDistributors(records, makers_, keys_);

    auto productsByVendor = groupProducts(records, keys_, files_);
    const MakerTallies tallies = makerTallies(makers_, keys_.vendors);
    catalog.brands.reserve(productsByVendor.size());
    for (auto& [vendor, products] : productsByVendor) {
        std::sort(products.begin(), products.end(),
                  [&](const Product& a, const Product& b) { return Catalog::productPrecedes(a, b, order); });
        Brand brand;
        brand.id = keys_.names.text(vendor);
        brand.name = brandNameOf(vendor, brand.id, products, makers_, tallies);
        brand.products = std::move(products);
        catalog.brands.push_back(std::move(brand));
    }
    catalog.brands = sortedBrands(std::move(catalog.brands), order);

    // Where two records have one path, the later one's keys stay.
    PathKeys keysByPath(std::move(paths_));
    for (std::size_t i = 0; i < records.size(); ++i) {
        keysByPath.set(pathNumbers_[i], keys_.vendors[i], keys_.products[i]);
    }
    catalog.brandOfInput = brandsOfRecords(catalog.brands, records, keys_.names, keysByPath, pathNumbers_);
    keysByPath.setTexts(std::move(keys_.names));
    catalog.keysByPath = std::move(keysByPath);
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
    if (sortedRecords.size() == 0) {
        return std::string();
    }
    const BundleRecord* chosen = &sortedRecords[0];
    for (const auto& record : sortedRecords) {
        if (nameRank(record) > nameRank(*chosen)) {
            chosen = &record;
        }
    }
    return ProductNamer::displayName(*chosen);
}

int Catalog::nameRank(const BundleRecord& record) noexcept {
    if (record.format == PluginFormat::au && !record.auNames.empty()) {
        return 2;
    }
    return record.format == PluginFormat::vst3 ? 1 : 0;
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
