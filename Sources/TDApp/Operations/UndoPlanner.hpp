#pragma once
// Turns one journal batch back into a plan that puts every file the batch moved, and that no
// later batch put back, where it came from; the last move first.

#include "TDApp/Operations/OperationPlan.hpp"
#include "TDStore/BatchRow.hpp"
#include "TDStore/OperationRow.hpp"

#include <vector>

namespace td::UndoPlanner {

/// An `undo` plan of the batch's done, not yet undone operations that have a final destination,
/// highest `seq` first. It may have no moves.
OperationPlan plan(const BatchRow& undoing, const std::vector<OperationRow>& operations);

} // namespace td::UndoPlanner
