/*
 * Carries out a plan while keeping the journal ahead of the disk: an intent is recorded, the file
 * is moved, and settle writes the outcome. A move whose intent can't be saved isn't made, and a
 * row whose outcome can't be saved stays in intent for JournalRecovery to settle. run and
 * retryFailed share moveRenumbering, which picks new names on conflicts, and moveOnce, which tries
 * the local mover and then the helper. Failures are collected per file, so one failed move doesn't
 * stop the rest.
 */
#include "TDApp/Operations/OperationRunner.hpp"

#include "TDApp/Operations/StoreJournal.hpp"
#include "TDCore/Moving/UniqueName.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDPlatform/PathStatus.hpp"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace td {
namespace {

// Counts the new names tried after the first attempt, so one item gets at most three attempts.
constexpr int maximumRenumberings = 2;

MoveFailure historyNotSaved() {
    return MoveFailure::other("History couldn't be saved");
}

/// Runs one journal write; false when it failed.
template <class Write>
bool journaled(Write&& write) {
    // Turns a thrown journal error into a result, so that each caller can choose between giving up
    // the move and carrying on.
    try {
        std::forward<Write>(write)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string originText(const BatchOrigin& origin) {
    try {
        return origin.json();
    } catch (const std::exception&) {
        // An origin that can't be written as JSON is stored as an empty object, so that it doesn't
        // stop the batch.
        return "{}";
    }
}

bool requirementsMet(const PlannedMove& move, const TextSet& movedSources) {
    const auto moved = [&](const FileURL& owner) { return movedSources.contains(owner.path()); };
    const auto& owners = move.requiredOwners;
    // A move without required owners stands alone. Without this check, any_of over an empty list
    // would give false and block it.
    if (owners.empty()) {
        return true;
    }
    return move.requiresAll ? std::all_of(owners.begin(), owners.end(), moved)
                            : std::any_of(owners.begin(), owners.end(), moved);
}

/// Whether a retried destination gets a fresh free name: it goes directly into a Trash folder, or
/// lies in an Unused folder.
bool renumbersOnRetry(const FileURL& destination) {
    // The journal isn't given the plan's numbersOnConflict, so a retry infers it from the stored
    // destination.
    if (destination.parent().lastPathComponent() == ".Trash") {
        return true;
    }
    const std::string& path = destination.path();
    std::size_t start = 0;
    while (start < path.size()) {
        // The last component has no slash after it, so find returns npos and min cuts it to the
        // path's length. For "/Plug/VST3 (Unused)/A.vst3" the loop tests "", "Plug" and then "VST3
        // (Unused)", which matches.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (std::string_view(path).substr(start, end - start).ends_with(" (Unused)")) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

OperationRunner::ExistenceTest OperationRunner::fileSystemExists() {
    return [](const FileURL& url) { return pathExists(url.path()); };
}

// The local mover is used without a null check and must be given; the helper may be null, and then
// a move that needs it fails with needsHelper.
OperationRunner::OperationRunner(std::shared_ptr<OperationJournal> journal,
                                 std::unique_ptr<const FileMoving> local,
                                 std::unique_ptr<const FileMoving> helper, ExistenceTest exists)
    : journal_(std::move(journal)), local_(std::move(local)), helper_(std::move(helper)),
      exists_(std::move(exists)) {}

OperationRunner::OperationRunner(std::shared_ptr<Store> store, std::unique_ptr<const FileMoving> local,
                                 std::unique_ptr<const FileMoving> helper, ExistenceTest exists)
    : OperationRunner(std::make_shared<StoreJournal>(std::move(store)), std::move(local), std::move(helper),
                      std::move(exists)) {}

BatchResult OperationRunner::run(const OperationPlan& plan, Timestamp date) const {
    BatchResult result;
    const bool begun = journaled([&] {
        result.batchID =
            journal_->beginBatch(std::string(rawValue(plan.kind)), originText(plan.origin), date);
    });
    // Without a batch there is nowhere to record intents, so no file is touched: every move is
    // reported as failed and the batch id stays empty.
    if (!begun) {
        result.batchID.clear();
        for (const auto& move : plan.moves) {
            result.failed.push_back(FailedMove{move.source, historyNotSaved()});
        }
        return result;
    }
    TextSet movedSources;
    for (std::size_t index = 0; index < plan.moves.size(); ++index) {
        const PlannedMove& move = plan.moves[index];
        const auto seq = static_cast<std::int64_t>(index);
        // Writes the row's id through the reference; the id is valid only when this returns true.
        const auto intent = [&](const FileURL& destination, std::int64_t& id) {
            return journaled([&] {
                id = journal_->recordIntent(result.batchID, seq, move.source.path(), destination.path(),
                                            move.isData, move.bytes, move.reverts);
            });
        };
        std::int64_t id = 0;
        // A data item whose plug-ins didn't move stays with them. It still gets a row, marked
        // failed under the planned destination, so that retryFailed can find it later.
        if (!requirementsMet(move, movedSources)) {
            if (intent(move.destination, id)) {
                journaled([&] { journal_->markFailed(id, "pluginNotMoved", std::nullopt); });
            }
            result.failed.push_back(FailedMove{move.source, MoveFailure::pluginNotMoved()});
            continue;
        }
        // The free name is chosen before the intent is written, so the journal names the place
        // where the item will really go. The name can still be taken before the move, which
        // moveRenumbering handles.
        const FileURL destination =
            move.numbersOnConflict ? UniqueName::available(move.destination, exists_) : move.destination;
        if (!intent(destination, id)) {
            result.failed.push_back(FailedMove{move.source, historyNotSaved()});
            continue;
        }
        const Outcome outcome = moveRenumbering(id, move.source, destination, move.numbersOnConflict);
        // The result follows the move itself, not this write: an item that moved counts as done
        // even when its row couldn't be updated.
        settle(id, outcome, move.reverts);
        if (outcome.failure) {
            result.failed.push_back(FailedMove{move.source, *outcome.failure});
        } else {
            // Later data moves look up their owners here, which is why the plan puts plug-in moves
            // first.
            movedSources.insert(move.source.path());
            ++result.doneCount;
        }
    }
    return result;
}

BatchResult OperationRunner::retryFailed(const std::string& batchID) const {
    std::vector<OperationRow> rows;
    journaled([&] { rows = journal_->operations(batchID); });
    std::erase_if(rows, [](const OperationRow& row) {
        return row.status != OperationStatus::failed || row.revertedBy;
    });
    // Puts plug-ins before data and keeps plan order within each group: a plug-in with seq 3 is
    // retried before a data item with seq 1, which may be waiting for it.
    std::stable_sort(rows.begin(), rows.end(), [](const OperationRow& a, const OperationRow& b) {
        return a.isData != b.isData ? !a.isData : a.seq < b.seq;
    });
    BatchResult result{batchID, 0, {}};
    for (const auto& row : rows) {
        if (auto failed = retryRow(row, batchID)) {
            result.failed.push_back(std::move(*failed));
        } else {
            ++result.doneCount;
        }
    }
    return result;
}

std::optional<FailedMove> OperationRunner::retryRow(const OperationRow& row,
                                                    const std::string& batchID) const {
    const FileURL source(row.source);
    // The rows are read again for each such item, because retries earlier in the same loop may
    // have finished plug-ins. A row doesn't name its owners, so every plug-in row of the batch has
    // to be done.
    if (row.failureCode == MoveFailure::pluginNotMoved().code()) {
        std::vector<OperationRow> current;
        journaled([&] { current = journal_->operations(batchID); });
        const bool pluginsDone = std::all_of(current.begin(), current.end(), [](const OperationRow& other) {
            return other.isData || other.status == OperationStatus::done;
        });
        if (!pluginsDone) {
            return FailedMove{source, MoveFailure::pluginNotMoved()};
        }
    }
    const FileURL stored(row.destination);
    const bool renumbers = renumbersOnRetry(stored);
    // The old number is removed before a free name is sought, so the search starts from the plain
    // name and numbers don't pile up.
    const FileURL destination =
        renumbers ? UniqueName::available(UniqueName::withoutNumber(stored), exists_) : stored;
    // Sets the row back to intent before the file moves, so that an interruption leaves a row that
    // JournalRecovery can settle.
    if (!journaled([&] { journal_->retarget(row.id, destination.path()); })) {
        return FailedMove{source, historyNotSaved()};
    }
    const Outcome outcome = moveRenumbering(row.id, source, destination, renumbers);
    settle(row.id, outcome, row.reverts);
    if (outcome.failure) {
        return FailedMove{source, *outcome.failure};
    }
    return std::nullopt;
}

OperationRunner::Outcome OperationRunner::moveRenumbering(std::int64_t id, const FileURL& source,
                                                          FileURL destination, bool renumbers) const {
    // With renumbering allowed and each name taken, the passes run with renumbered at 0, 1 and 2.
    // The first two pick a new name, and the third returns the conflict as the failure. Success or
    // any other failure ends the loop at once.
    for (int renumbered = 0;; ++renumbered) {
        auto failure = moveOnce(source, destination);
        const bool conflict = failure && failure->kind() == MoveFailure::Case::destinationExists;
        if (!conflict || !renumbers || renumbered == maximumRenumberings) {
            return Outcome{std::move(failure), std::move(destination)};
        }
        FileURL next = UniqueName::available(destination, exists_);
        // The item may only ever move under a name that the journal holds: when the new name
        // cannot be recorded, the move ends here and the file stays where it is.
        if (!journaled([&] { journal_->retarget(id, next.path()); })) {
            // Returns the old destination, which is still the one the journal holds.
            return Outcome{historyNotSaved(), std::move(destination)};
        }
        destination = std::move(next);
    }
}

void OperationRunner::settle(std::int64_t id, const Outcome& outcome,
                             std::optional<std::int64_t> reverts) const {
    // A failed write here is dropped: the file's fate is already decided, and the row stays in
    // intent. On success the final destination is stored, which may differ from the planned one
    // after renumbering.
    if (outcome.failure) {
        const MoveFailure& failure = *outcome.failure;
        journaled([&] { journal_->markFailed(id, std::string(failure.code()), failure.detail()); });
    } else {
        journaled([&] { journal_->markDone(id, outcome.destination.path(), reverts); });
    }
}

std::optional<MoveFailure> OperationRunner::moveOnce(const FileURL& source,
                                                     const FileURL& destination) const {
    const auto attempt = [&](const FileMoving& mover) -> std::optional<MoveFailure> {
        // A mover may report failure by returning it or by throwing. Both end up as a MoveFailure,
        // so that no exception leaves the batch halfway; a thrown MoveFailure keeps its kind,
        // which the checks for permission and conflict depend on.
        try {
            return mover.move(source, destination);
        } catch (const MoveFailure& failure) {
            return failure;
        } catch (const std::exception& error) {
            return MoveFailure::other(error.what());
        } catch (...) {
            return MoveFailure::other("unknown error");
        }
    };
    auto failure = attempt(*local_);
    // Only a lack of permission is worth a second try with the helper. A conflict goes straight
    // back to moveRenumbering.
    if (!failure || failure->kind() != MoveFailure::Case::notPermitted) {
        return failure;
    }
    if (!helper_) {
        return MoveFailure::needsHelper();
    }
    // The helper's answer is final, and a conflict it reports is renumbered like a local one; the
    // next attempt starts with the local mover again.
    return attempt(*helper_);
}

} // namespace td
