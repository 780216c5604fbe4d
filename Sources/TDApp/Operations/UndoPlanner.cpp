/*
 * Filters a batch's rows down to those that can be undone, orders them backwards and swaps the two
 * ends of each move. It only builds the plan; no file or journal row is touched.
 */
#include "TDApp/Operations/UndoPlanner.hpp"

#include "TDApp/Operations/HistoryBuilder.hpp"
#include "TDApp/Operations/PluginFormatGuess.hpp"

#include <algorithm>

namespace td::UndoPlanner {

OperationPlan plan(const BatchRow& undoing, const std::vector<OperationRow>& operations) {
    std::vector<const OperationRow*> undoable;
    for (const auto& operation : operations) {
        if (operation.status == OperationStatus::done && !operation.revertedBy &&
            operation.finalDestination) {
            undoable.push_back(&operation);
        }
    }
    // Going backwards unwinds moves that built on earlier ones; rows with equal `seq` keep their
    // input order.
    std::stable_sort(undoable.begin(), undoable.end(),
                     [](const OperationRow* a, const OperationRow* b) { return a->seq > b->seq; });
    OperationPlan out{
        OperationKind::undo, BatchOrigin::undo(undoing.id, HistoryBuilder::storedKind(undoing.kind)), {}, {}};
    for (const OperationRow* operation : undoable) {
        // Numbering is off, so a file goes back to its exact old path or not at all.
        out.moves.emplace_back(FileURL(*operation->finalDestination), FileURL(operation->source),
                               pluginFormat::guess(operation->source), operation->isData, false,
                               operation->id, operation->bytes);
    }
    return out;
}

} // namespace td::UndoPlanner
