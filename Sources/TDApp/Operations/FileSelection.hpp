#pragma once
// Picks the plug-in bundles that a page's action applies to: every bundle of some brands, of some
// products or of one format, limited to the states that make sense for the action. Data items are
// never picked here; the planner attaches them to the bundles that move.

#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Records/BundleState.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/EnumSet.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <vector>

namespace td {

using BundleStateSet = EnumSet<BundleState>;

/// What a product selection picked, what its format filter kept out, and the filter.
struct SelectionResult {
    std::vector<FileURL> files;
    std::vector<FileURL> hiddenByFilter;
    std::optional<PluginFormat> filter;

    friend bool operator==(const SelectionResult&, const SelectionResult&) = default;
};

namespace FileSelection {

/// The bundles of the brands named by vendor key, in catalog order, of `format` when one is given.
std::vector<FileURL> filesOfBrands(const TextSet& brandIDs, std::optional<PluginFormat> format,
                                   BundleStateSet states, const Inventory& inventory);

/// The bundles of the products named by product ID, in catalog order; with a filter, those of
/// other formats are listed apart as hidden.
SelectionResult filesOfProducts(const TextSet& productIDs, std::optional<PluginFormat> filter,
                                BundleStateSet states, const Inventory& inventory);

/// The bundles of one format: plug-ins, then legacy-disabled ones, then those in Unused folders.
std::vector<FileURL> filesOfFormat(PluginFormat format, BundleStateSet states, const Inventory& inventory);

} // namespace FileSelection
} // namespace td
