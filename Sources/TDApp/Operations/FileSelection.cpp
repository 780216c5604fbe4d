/*
 * Collects bundle addresses from an inventory for the page actions. Selections by brand or product
 * walk the catalog down to its bundles, while the selection by format reads the scan directly.
 * Each one tests the bundle's state, and nothing in the inventory is changed.
 */
#include "TDApp/Operations/FileSelection.hpp"

namespace td::FileSelection {

std::vector<FileURL> filesOfBrands(const TextSet& brandIDs, std::optional<PluginFormat> format,
                                   BundleStateSet states, const Inventory& inventory) {
    std::vector<FileURL> out;
    // Walking the catalog instead of the wanted identifiers gives catalog order, and an identifier
    // without a brand simply adds nothing.
    for (const auto& brand : inventory.catalog().brands) {
        if (!brandIDs.contains(brand.id)) {
            continue;
        }
        for (const auto& product : brand.products) {
            for (const auto& record : product.bundles) {
                if ((!format || record.format == *format) && states.contains(record.state)) {
                    out.push_back(record.url);
                }
            }
        }
    }
    return out;
}

SelectionResult filesOfProducts(const TextSet& productIDs, std::optional<PluginFormat> filter,
                                BundleStateSet states, const Inventory& inventory) {
    SelectionResult out{{}, {}, filter};
    for (const auto& brand : inventory.catalog().brands) {
        for (const auto& product : brand.products) {
            if (!productIDs.contains(product.id)) {
                continue;
            }
            for (const auto& record : product.bundles) {
                // The state is tested before the filter, so a bundle in an unsuitable state lands
                // in neither list and is not reported as hidden.
                if (!states.contains(record.state)) {
                    continue;
                }
                (!filter || record.format == *filter ? out.files : out.hiddenByFilter).push_back(record.url);
            }
        }
    }
    return out;
}

std::vector<FileURL> filesOfFormat(PluginFormat format, BundleStateSet states, const Inventory& inventory) {
    std::vector<FileURL> out;
    // Brands and products play no part here, so the records are taken in scan order.
    for (const auto& record : inventory.scan().all()) {
        if (record.format == format && states.contains(record.state)) {
            out.push_back(record.url);
        }
    }
    return out;
}

} // namespace td::FileSelection
