/*
 * Closes intent rows by probing both paths through `exists` and writing the verdict to the
 * journal; no file is moved here. The Store overload wraps the database in a StoreJournal and runs
 * the same loop.
 */
#include "TDApp/Operations/JournalRecovery.hpp"

#include "TDApp/Operations/StoreJournal.hpp"
#include "TDCore/Moving/MoveFailure.hpp"
#include "TDPlatform/PathStatus.hpp"

#include <string>

namespace td::JournalRecovery {

bool itemExists(const FileURL& url) {
    return !linkStatus(url.path());
}

int reconcile(OperationJournal& journal, const std::function<bool(const FileURL&)>& exists) {
    const auto rows = journal.operations(OperationStatus::intent);
    for (const auto& row : rows) {
        const bool sourceExists = exists(FileURL(row.source));
        const bool destinationExists = exists(FileURL(row.destination));
        // The source is tested first, so it wins when both paths exist: an item at the destination
        // doesn't prove that the move finished.
        if (sourceExists) {
            journal.markFailed(row.id, std::string(MoveFailure::interrupted().code()), std::nullopt);
        } else if (destinationExists) {
            journal.markDone(row.id, row.destination, std::nullopt);
            // Undoing is itself an operation, so settling it as done must also mark the original
            // operation it points to.
            if (row.reverts) {
                journal.markReverted(*row.reverts, row.id);
            }
        } else {
            journal.markFailed(row.id, std::string(MoveFailure::sourceMissing().code()), std::nullopt);
        }
    }
    return static_cast<int>(rows.size());
}

int reconcile(const std::shared_ptr<Store>& store, const std::function<bool(const FileURL&)>& exists) {
    StoreJournal journal(store);
    return reconcile(journal, exists);
}

} // namespace td::JournalRecovery
