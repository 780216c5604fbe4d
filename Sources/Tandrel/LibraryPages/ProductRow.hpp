#pragma once
// One row of the product table: a product, which unfolds into its files, or one of those files.
// Rows point into the inventory they were made from; `ProductRows` keeps that inventory alive for
// as long as the rows are shown.

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Catalog/Product.hpp"
#include "TDCore/Records/BundleRecord.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace td {

struct ProductRow {
    /// "product|" and the product's ID for a product row; the file's path for a file row.
    std::string id;
    /// The product with all its files, also on a file row.
    const Product* product = nullptr;
    /// The display name of the product's brand.
    std::string_view brandName;
    /// The file of a file row; null on a product row.
    const BundleRecord* file = nullptr;
    /// The file rows of a product row, in the order shown; empty on a file row.
    std::vector<ProductRow> children;

    bool isFileRow() const noexcept { return file != nullptr; }
};

/// The product rows of one table, in display order, with the inventory they point into.
struct ProductRows {
    std::shared_ptr<const Inventory> inventory;
    std::vector<ProductRow> rows;
};

/// "product|" followed by the product's ID.
std::string productRowID(const Product& product);

/// Calls `visit` with each row and then its children, in display order.
template <class Visit>
void forEachRow(const std::vector<ProductRow>& rows, Visit&& visit) {
    for (const ProductRow& row : rows) {
        visit(row);
        for (const ProductRow& child : row.children) {
            visit(child);
        }
    }
}

} // namespace td
