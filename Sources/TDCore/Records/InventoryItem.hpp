#pragma once
// What a path holds in the inventory: a bundle record or a data item. It refers to the one copy
// that the inventory's scan holds, and is valid as long as that inventory (or a copy of it) is.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/DataItem.hpp"

namespace td {

class InventoryItem {
public:
    explicit InventoryItem(const BundleRecord& bundle) noexcept : bundle_(&bundle) {}
    explicit InventoryItem(const DataItem& data) noexcept : data_(&data) {}

    /// The bundle record, or null when the item is a data item.
    const BundleRecord* bundle() const noexcept { return bundle_; }
    /// The data item, or null when the item is a bundle.
    const DataItem* data() const noexcept { return data_; }

    const FileURL& url() const noexcept { return bundle_ != nullptr ? bundle_->url : data_->url; }
    BundleState state() const noexcept { return bundle_ != nullptr ? bundle_->state : data_->state; }

private:
    const BundleRecord* bundle_ = nullptr;
    const DataItem* data_ = nullptr;
};

} // namespace td
