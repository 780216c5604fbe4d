/*
 * Answers questions about product status and updates by joining the model's inventory with what
 * the updates model holds. Nothing is stored or changed here, so each call reflects the current
 * state of both. Before there is an inventory or an update report, the answers are an empty status
 * and zero counts.
 */
#include "TDApp/Library/LibraryModel.hpp"

#include <algorithm>

namespace td {
namespace {

/// The display name of the product's successor in its own brand; none without one.
std::optional<std::string> successorName(const Product& product, const Inventory& inventory,
                                         const UpdatesModel::Successors& successors) {
    const auto successor = successors.find(product.id);
    if (successor == successors.end()) {
        return std::nullopt;
    }
    // The successor is searched only in the brand whose id equals the product's vendor key, so one
    // that sits under another brand yields no name.
    for (const Brand& brand : inventory.catalog().brands) {
        if (brand.id != product.vendorKey) {
            continue;
        }
        for (const Product& candidate : brand.products) {
            if (candidate.id == successor->second) {
                return candidate.name;
            }
        }
    }
    return std::nullopt;
}

} // namespace

ProductStatus LibraryModel::status(const Product& product) const {
    if (!inventory_) {
        // A default status holds Simple::none.
        return {};
    }
    const auto row = updates_->update(product.id);
    // No update row gives no state, which differs from a row that reports no update.
    const std::optional<UpdateState> state = row ? std::optional(row->state) : std::nullopt;
    return ProductStatus::of(product, *inventory_, state,
                             successorName(product, *inventory_, updates_->successors()));
}

std::optional<ProductUpdate> LibraryModel::visibleUpdate(const std::string& productID) const {
    return updates_->update(productID);
}

std::size_t LibraryModel::visibleUpdatesCount(const std::set<std::string>& productIDs) const {
    const auto& report = updates_->report();
    if (!report) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(report->products.begin(), report->products.end(), [&](const ProductUpdate& row) {
            // Both conditions must hold: with three available updates and a set naming two of
            // those products, the count is 2.
            return row.state == UpdateState::updateAvailable && productIDs.contains(row.productID);
        }));
}

std::size_t LibraryModel::updateCount() const {
    const auto& report = updates_->report();
    // Adds applications to products, unlike visibleUpdatesCount.
    return report ? report->available().size() + report->availableApps().size() : 0;
}

} // namespace td
