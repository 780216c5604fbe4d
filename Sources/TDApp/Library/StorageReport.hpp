#pragma once
// How much disk space the plug-in files take: in all, in the Unused folders, by format, by brand,
// by kind and by product, from an inventory and the measured sizes by path. Pure; the storage
// page builds it anew each time.

#include "TDApp/Library/PluginKind.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/PluginFormat.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace td {

/// The measured sizes: allocated bytes by path text, as the library model keeps them.
using SizeMap = TextMap<std::int64_t>;

/// One group of a breakdown.
template <class Key>
struct StorageSlice {
    Key key;
    std::int64_t bytes = 0;
    std::size_t files = 0;

    friend bool operator==(const StorageSlice&, const StorageSlice&) = default;
};

/// One product of the size ranking.
struct ProductSize {
    std::string productID;
    std::string name;
    std::string brand;
    std::int64_t bytes = 0;

    friend bool operator==(const ProductSize&, const ProductSize&) = default;
};

struct StorageReport {
    StorageReport(const Inventory& inventory, const SizeMap& sizes);

    /// Every bundle and data item of the scan, in any state.
    std::int64_t totalBytes = 0;
    /// The bundles in Unused folders and the data items there.
    std::int64_t unusedBytes = 0;
    /// Bundles and data items without a measured size; they count 0 bytes everywhere.
    std::size_t unknownSizeCount = 0;
    /// Largest first; equal sizes by the format's text value.
    std::vector<StorageSlice<PluginFormat>> byFormat;
    /// One slice per catalog brand keyed by its identifier; largest first, then by key.
    std::vector<StorageSlice<std::string>> byBrand;
    /// The kinds that have products, in the kinds' fixed order.
    std::vector<StorageSlice<PluginKind>> byType;
    /// The first 20 of `products`.
    std::vector<ProductSize> largest;
    /// Every product, largest first, equal sizes by product identifier.
    std::vector<ProductSize> products;
};

} // namespace td
