#pragma once
// Turns what the user chose into a plan: for each file whether it moves and where to, or why it
// stays, and for each plug-in bundle that moves the data items that go with it. Pure: works from
// the inventory alone and touches no file.

#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Operations/OperationPlan.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDPlatform/FileURL.hpp"

#include <vector>

namespace td::OperationPlanner {

/// The plan for `files` (bundles and data items, in the caller's order): plug-in moves first,
/// then data moves, each group in path order; skipped files in the order they were named.
/// `trash` is the user's Trash folder.
OperationPlan plan(OperationKind kind, const std::vector<FileURL>& files, const BatchOrigin& origin,
                   const Inventory& inventory, const FileURL& trash);

} // namespace td::OperationPlanner
