#pragma once
// What a path holds in the inventory: a bundle record or a data item.

#include "TDCore/BundleRecord.hpp"
#include "TDCore/DataItem.hpp"

#include <variant>

namespace td {

using InventoryItem = std::variant<BundleRecord, DataItem>;

} // namespace td
