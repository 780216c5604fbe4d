#pragma once
// Inventories of made-up brands for the shell's tests: each brand an Audio Unit maker whose files
// carry its key in their bundle identifiers and its display name in their Audio Unit names.

#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Inventory.hpp"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace td::testing {

struct BrandSpec {
    /// The vendor key, lower-case letters and digits only.
    std::string key;
    std::string name;
    int files = 1;
};

inline ScanResult scanOf(const std::vector<BrandSpec>& brands) {
    ScanResult scan;
    for (const BrandSpec& brand : brands) {
        for (int index = 0; index < brand.files; ++index) {
            const std::string product = fmt::format("{}P{}", brand.key, index);
            scan.plugins.push_back(
                Bundle(fmt::format("/Library/Audio/Plug-Ins/Components/{}.component", product))
                    .id(fmt::format("com.{}.{}", brand.key, product))
                    .names({fmt::format("{}: {}", brand.name, product)}));
        }
    }
    return scan;
}

inline Inventory inventoryOf(const std::vector<BrandSpec>& brands) {
    return Inventory::build({}, scanOf(brands));
}

/// `count` brands "Maker 01", "Maker 02", ... (keys "maker01", ...); brand n has `files(n)` files.
template <class Files>
std::vector<BrandSpec> numberedBrands(int count, Files files) {
    std::vector<BrandSpec> brands;
    for (int number = 1; number <= count; ++number) {
        brands.push_back(
            {fmt::format("maker{:02}", number), fmt::format("Maker {:02}", number), files(number)});
    }
    return brands;
}

} // namespace td::testing
