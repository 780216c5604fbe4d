#pragma once
// Settles the journal operations that a run left in intent, because the application stopped
// between recording a move and recording its outcome, or writing the outcome failed: each one is
// decided by which of its two paths still exists.

#include "TDApp/Operations/OperationJournal.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDStore/Store.hpp"

#include <functional>
#include <memory>

namespace td::JournalRecovery {

/// Whether an item is at the path itself: a symbolic link counts as itself, dangling or not, so
/// that a link that was moved is found where it lies.
bool itemExists(const FileURL& url);

/// Settles every intent operation, oldest first: source still there → failed "interrupted";
/// source gone and destination there → done at the destination (and the operation it reverts
/// marked undone); neither → failed "sourceMissing". Returns the number of intent operations it
/// found. Stops with the first journal error, leaving what it settled before.
int reconcile(OperationJournal& journal, const std::function<bool(const FileURL&)>& exists = itemExists);
/// The same over the library database's journal.
int reconcile(const std::shared_ptr<Store>& store,
              const std::function<bool(const FileURL&)>& exists = itemExists);

} // namespace td::JournalRecovery
