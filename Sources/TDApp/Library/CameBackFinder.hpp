#pragma once
// Finds the plug-in files that the application moved away and that are active in their old
// place again (an installer put them back), from the journal's completed moves. Pure.

#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDStore/OperationRow.hpp"

#include <vector>

namespace td::CameBackFinder {

/// One came-back issue per path, in plain text order of the paths.
std::vector<PluginIssue> find(const std::vector<OperationRow>& doneOperations, const Inventory& inventory);

} // namespace td::CameBackFinder
