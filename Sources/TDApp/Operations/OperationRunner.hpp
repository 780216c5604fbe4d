#pragma once
// Carries out confirmed plans, and retries of a batch's failed moves, file by file through the
// journal: each move is recorded as intent before the file is touched and marked done or failed
// after. The local mover goes first; only a move the system refuses goes to the helper. A taken
// destination that may be numbered is retried under a new free name, at most twice.
//
// The runner keeps nothing between calls and never fails as a whole: every failure ends up in the
// result. Its caller starts one run or retry at a time.

#include "TDApp/Operations/BatchResult.hpp"
#include "TDApp/Operations/OperationJournal.hpp"
#include "TDApp/Operations/OperationPlan.hpp"
#include "TDCore/Moving/FileMoving.hpp"
#include "TDStore/OperationRow.hpp"
#include "TDStore/Store.hpp"
#include "TDStore/Timestamp.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace td {

class OperationRunner {
public:
    /// Whether something is at a URL; used to choose free names. Must be safe on any thread.
    using ExistenceTest = std::function<bool(const FileURL&)>;

    /// The file system's test: something exists at the path, following links (a dangling link
    /// counts as absent).
    static ExistenceTest fileSystemExists();

    /// `helper` may be null where no privileged helper exists.
    OperationRunner(std::shared_ptr<OperationJournal> journal, std::unique_ptr<const FileMoving> local,
                    std::unique_ptr<const FileMoving> helper, ExistenceTest exists = fileSystemExists());
    /// A runner over the library database's journal.
    OperationRunner(std::shared_ptr<Store> store, std::unique_ptr<const FileMoving> local,
                    std::unique_ptr<const FileMoving> helper, ExistenceTest exists = fileSystemExists());

    /// Carries out the plan's moves in order under a new batch begun at `date`.
    BatchResult run(const OperationPlan& plan, Timestamp date) const;
    /// Tries the batch's failed, not undone moves again: bundles first, then data files, each in
    /// plan order; moves into an Unused folder or the Trash under a fresh free name.
    BatchResult retryFailed(const std::string& batchID) const;

private:
    struct Outcome {
        std::optional<MoveFailure> failure;
        /// The destination last tried.
        FileURL destination;
    };

    std::optional<MoveFailure> moveOnce(const FileURL& source, const FileURL& destination) const;
    /// Moves under `destination`; on a taken name, when `renumbers`, under up to two new names,
    /// each recorded in the journal before it is tried.
    Outcome moveRenumbering(std::int64_t id, const FileURL& source, FileURL destination,
                            bool renumbers) const;
    /// Records the outcome; a failure of the journal is ignored.
    void settle(std::int64_t id, const Outcome& outcome, std::optional<std::int64_t> reverts) const;
    std::optional<FailedMove> retryRow(const OperationRow& row, const std::string& batchID) const;

    std::shared_ptr<OperationJournal> journal_;
    std::unique_ptr<const FileMoving> local_;
    std::unique_ptr<const FileMoving> helper_;
    ExistenceTest exists_;
};

} // namespace td
