#include "BrandFixture.hpp"
#include "Tandrel/LibraryPages/BrandPageDescription.hpp"

#include <gtest/gtest.h>
#include <iostream>

namespace td {
namespace {

TEST(BrandPageDescription, Probe) {
    const auto inventory = testing::brandInventory();
    for (const Brand& brand : inventory->catalog().brands) {
        std::cout << brand.id << " = " << brand.name << "\n";
        for (const Product& product : brand.products) {
            std::cout << "  " << product.id << " = " << product.name << " "
                      << product.productVersionDisplay().value_or("-") << "\n";
            for (const BundleRecord& record : product.bundles) {
                std::cout << "    " << record.url.path() << " " << static_cast<int>(record.state) << "\n";
            }
        }
    }
}

} // namespace
} // namespace td
