#pragma once
// What a path holds in the inventory: a bundle record or a data item.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/DataItem.hpp"

#include <variant>

namespace td {

using InventoryItem = std::variant<BundleRecord, DataItem>;

} // namespace td
