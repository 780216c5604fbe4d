/*
 * Builds the storage page's figures in one pass through the constructor. The scan's bundles and
 * data items are flattened into two pointer lists, and each list is turned into a map from path to
 * bytes that the totals, the format slices and the products read. Data bytes are first credited to
 * an owning bundle, so that a product's size is its bundles plus the data credited to them. Brand
 * and kind slices then add up those product sizes, and the ranking is sorted last.
 */
#include "TDApp/Library/StorageReport.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>

namespace td {
namespace {

constexpr std::size_t largestCount = 20;

/// Bytes by path for one kind of item, counting the paths without a size.
template <class Item>
std::unordered_map<std::string, std::int64_t> bytesByPath(const std::vector<const Item*>& items,
                                                          const SizeMap& sizes, std::size_t& unknown) {
    // Keyed by path, so a path listed twice enters the total once. An item without a measured size
    // still gets an entry of 0 and raises the caller's counter.
    std::unordered_map<std::string, std::int64_t> bytes;
    bytes.reserve(items.size());
    for (const Item* item : items) {
        const auto size = sizes.find(item->url.path());
        if (size == sizes.end()) {
            ++unknown;
            bytes[item->url.path()] = 0;
        } else {
            bytes[item->url.path()] = size->second;
        }
    }
    return bytes;
}

// A missing key counts as 0, which the owner map relies on: it has entries only for bundles that
// own data.
template <class Map>
std::int64_t at(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

template <class Map>
std::int64_t sum(const Map& map) {
    // The typed zero makes the running total 64 bits wide; a plain 0 would make it an int and cut
    // off large sums.
    return std::accumulate(map.begin(), map.end(), std::int64_t{0},
                           [](std::int64_t total, const auto& entry) { return total + entry.second; });
}

/// A product of the catalog with its brand and its bytes (its files and the data they own).
struct ProductEntry {
    const Product* product;
    const Brand* brand;
    std::int64_t bytes;
    PluginKind kind;
};

template <class Key, class Less>
void sortLargestFirst(std::vector<StorageSlice<Key>>& slices, Less keyLess) {
    // Keys are compared only when the bytes are equal, which makes the order the same on every
    // run.
    std::stable_sort(slices.begin(), slices.end(), [&](const auto& a, const auto& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : keyLess(a.key, b.key);
    });
}

} // namespace

StorageReport::StorageReport(const Inventory& inventory, const SizeMap& sizes) {
    const ScanResult& scan = inventory.scan();
    std::vector<const BundleRecord*> bundles;
    for (const auto* list : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        for (const BundleRecord& record : *list) {
            bundles.push_back(&record);
        }
    }
    std::vector<const DataItem*> dataItems;
    for (const auto* list : {&scan.dataItems, &scan.unusedDataItems}) {
        for (const DataItem& item : *list) {
            dataItems.push_back(&item);
        }
    }
    const auto bundleBytes = bytesByPath(bundles, sizes, unknownSizeCount);
    const auto dataBytes = bytesByPath(dataItems, sizes, unknownSizeCount);
    totalBytes = sum(bundleBytes) + sum(dataBytes);

    for (const BundleRecord* record : bundles) {
        // Bundles are judged by their state, not by the list they came from, while data items
        // carry their list's meaning.
        if (record->state == BundleState::unused) {
            unusedBytes += at(bundleBytes, record->url.path());
        }
    }
    for (const DataItem& item : scan.unusedDataItems) {
        unusedBytes += at(dataBytes, item.url.path());
    }

    std::map<PluginFormat, StorageSlice<PluginFormat>> formats;
    for (const BundleRecord* record : bundles) {
        // The first item of a format inserts a zeroed slice; later ones get the existing slice
        // back and add to it.
        auto& slice =
            formats.try_emplace(record->format, StorageSlice<PluginFormat>{record->format}).first->second;
        slice.bytes += at(bundleBytes, record->url.path());
        ++slice.files;
    }
    // Data items add bytes but no files, so a format found only among data items shows 0 files.
    for (const DataItem* item : dataItems) {
        auto& slice =
            formats.try_emplace(item->format, StorageSlice<PluginFormat>{item->format}).first->second;
        slice.bytes += at(dataBytes, item->url.path());
    }
    for (const auto& [format, slice] : formats) {
        byFormat.push_back(slice);
    }
    sortLargestFirst(byFormat, [](PluginFormat a, PluginFormat b) { return rawValue(a) < rawValue(b); });

    // Data bytes count for the first owner of each data item.
    std::unordered_map<std::string, std::int64_t> ownerData;
    for (const DataItem* item : dataItems) {
        const auto& owners = inventory.owners(*item);
        // Data without an owner stays in the total and in its format but reaches no product or
        // brand, so brand sizes can add up to less than the total.
        if (!owners.empty()) {
            ownerData[owners.front().url.path()] += at(dataBytes, item->url.path());
        }
    }

    std::vector<ProductEntry> entries;
    for (const Brand& brand : inventory.catalog().brands) {
        StorageSlice<std::string> brandSlice{brand.id, 0, brand.fileCount()};
        for (const Product& product : brand.products) {
            std::int64_t bytes = 0;
            for (const BundleRecord& record : product.bundles) {
                // A bundle of 500 bytes that is first owner of 300 bytes of data adds 800; a
                // second owner of the same data adds only its own size.
                bytes += at(bundleBytes, record.url.path()) + at(ownerData, record.url.path());
            }
            entries.push_back({&product, &brand, bytes, pluginKindOf(product)});
            brandSlice.bytes += bytes;
        }
        byBrand.push_back(std::move(brandSlice));
    }
    sortLargestFirst(byBrand, std::less<std::string>());

    for (const PluginKind kind : allCases<PluginKind>()) {
        StorageSlice<PluginKind> slice{kind};
        // Tells a kind whose products all measure 0 bytes, which is kept, from a kind without
        // products, which is left out.
        bool any = false;
        for (const ProductEntry& entry : entries) {
            if (entry.kind == kind) {
                any = true;
                slice.bytes += entry.bytes;
                slice.files += entry.product->bundles.size();
            }
        }
        if (any) {
            byType.push_back(slice);
        }
    }

    std::stable_sort(entries.begin(), entries.end(), [](const ProductEntry& a, const ProductEntry& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.product->id < b.product->id;
    });
    products.reserve(entries.size());
    for (const ProductEntry& entry : entries) {
        products.push_back({entry.product->id, entry.product->name, entry.brand->name, entry.bytes});
    }
    // The minimum keeps the end iterator inside the list: with 7 products all 7 are copied, with
    // 50 the first 20. The list must be sorted by now.
    largest.assign(products.begin(),
                   products.begin() + static_cast<std::ptrdiff_t>(std::min(products.size(), largestCount)));
}

} // namespace td
