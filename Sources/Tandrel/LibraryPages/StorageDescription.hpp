#pragma once
// What the storage page shows, worked out from the inventory, the measured sizes, the search and
// the page's two expansion flags: the summary line, the bar charts by format, type and brand, the
// table of the largest plug-ins, and the moves its buttons prepare. Pure; the page's widgets only
// render it.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDApp/Library/PluginKind.hpp"
#include "TDApp/Library/StorageReport.hpp"
#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/Theme/FormatChipLook.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td {

/// The page's own view state; both flags start false with each new page.
struct StorageViewState {
    bool showAllBrands = false;
    bool showMoreLargest = false;
};

/// How many brands and largest plug-ins are shown before the list is expanded.
inline constexpr std::size_t storageRowCap = 10;

/// One row of a bar chart.
struct StorageBarRow {
    std::string label;
    /// The filled part of the bar, from 0 to 1.
    double share = 0;
    /// "3 files"; none on the brand rows.
    std::optional<std::string> count;
    std::string bytes;
    /// The colour of the label and the byte count.
    ThemeColor ink = ThemeColor::tdInk;

    friend bool operator==(const StorageBarRow&, const StorageBarRow&) = default;
};

struct StorageFormatRow {
    PluginFormat format = PluginFormat::au;
    StorageBarRow bar;
    /// "Move all AU to Unused…".
    std::string moveTitle;

    friend bool operator==(const StorageFormatRow&, const StorageFormatRow&) = default;
};

struct StorageTypeRow {
    PluginKind kind = PluginKind::notKnown;
    StorageBarRow bar;

    friend bool operator==(const StorageTypeRow&, const StorageTypeRow&) = default;
};

struct StorageBrandRow {
    /// The brand identifier that opening the row selects.
    std::string brandID;
    StorageBarRow bar;

    friend bool operator==(const StorageBrandRow&, const StorageBrandRow&) = default;
};

struct StorageProductRow {
    std::string productID;
    std::string name;
    std::string brand;
    /// The brand that opening the row selects; none when the product is not in the catalog.
    std::optional<std::string> brandID;
    /// One chip per format of the product, in the formats' fixed order.
    std::vector<FormatChipLook> chips;
    std::string bytes;

    friend bool operator==(const StorageProductRow&, const StorageProductRow&) = default;
};

struct StorageDescription {
    std::string summary;
    /// The button that moves everything in Unused to the Trash; none when Unused holds nothing.
    std::optional<std::string> trashUnusedTitle;
    std::vector<StorageFormatRow> formats;
    std::vector<StorageTypeRow> types;
    std::vector<StorageBrandRow> brands;
    /// "No brands match “…”" when a search leaves no brand.
    std::optional<std::string> noBrandsNotice;
    /// The button that expands or folds the brand chart; none when there is nothing to fold.
    std::optional<std::string> brandsToggle;
    /// "Largest plugins", or "Plugins" while searching.
    std::string productsHeading;
    std::vector<StorageProductRow> products;
    /// "No plugins match “…”" when a search leaves no product.
    std::optional<std::string> noProductsNotice;
    /// The button that expands or folds the table; none when there is nothing to fold.
    std::optional<std::string> productsToggle;
};

/// The page for an inventory (none before the first scan: the page then shows nothing).
std::optional<StorageDescription> describeStoragePage(const Inventory* inventory, const SizeMap& sizes,
                                                      const SearchQuery& query, const StorageViewState& view);

/// The summary line: the sizes still being measured, or the total, the number of plug-in files
/// and the size of Unused.
std::string storageSummary(const StorageReport& report, std::size_t files);

/// The filled part of a bar of `bytes` on the scale of `largest`: 0 when the scale is below one
/// byte, else the ratio, at most 1.
double storageShare(std::int64_t bytes, std::int64_t largest);

/// A move that one of the page's buttons prepares.
struct StorageMove {
    OperationKind kind = OperationKind::moveToUnused;
    std::vector<FileURL> files;
    BatchOrigin origin;

    friend bool operator==(const StorageMove&, const StorageMove&) = default;
};

/// Every bundle in Unused, in scan order, to the Trash.
StorageMove trashUnusedMove(const Inventory& inventory);
/// The active and turned-off bundles of `format` to Unused.
StorageMove formatMove(PluginFormat format, const Inventory& inventory);

} // namespace td
