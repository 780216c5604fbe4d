// The library model's operations on files and issues: prepare, confirm, retry and undo of moves,
// and ignoring issues.
#include "TDApp/Environment/OffMainThread.hpp"
#include "TDApp/Library/IssueFixes.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDApp/Operations/OperationPlanner.hpp"
#include "TDApp/Operations/UndoPlanner.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/RandomUUID.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace td {
namespace {

// Trashing a product or a brand passes this full set, so a bundle's state never keeps it out of
// the selection.
BundleStateSet everyState() {
    BundleStateSet states;
    for (const auto state : allCases<BundleState>()) {
        states.insert(state);
    }
    return states;
}

Timestamp currentTime() {
    return Timestamp(std::chrono::system_clock::now());
}

bool exists(const FileURL& url) {
    return pathExists(url.path());
}

} // namespace

// Climbs to the nearest folder that exists and tests that one, since a destination folder may not
// have been created yet. If only /a exists, asking about /a/b/c tests /a. The climb stops at "/",
// which ends the loop even when nothing else on the path exists.
bool LibraryModel::isWritable(const FileURL& url) {
    FileURL at = url;
    while (!exists(at) && at.path() != "/") {
        at = at.parent();
    }
    return td::isWritable(at.path());
}

// A directory must itself be writable, because moving it to another parent changes its ".." entry.
// Plain files answer true, and so do missing or unreadable paths, since the error code overload
// then returns false instead of throwing.
bool LibraryModel::isMovableLocally(const FileURL& url) {
    std::error_code error;
    if (!std::filesystem::is_directory(url.path(), error)) {
        return true;
    }
    return td::isWritable(url.path());
}

void LibraryModel::prepare(OperationKind kind, const std::vector<FileURL>& files, const BatchOrigin& origin) {
    prepare(kind, SelectionResult{files, {}, std::nullopt}, origin);
}

// Does nothing during a run or before the first inventory. Otherwise the new plan replaces
// whatever was pending, without touching any file; only confirmPending starts the moves.
void LibraryModel::prepare(OperationKind kind, const SelectionResult& selection, const BatchOrigin& origin) {
    if (isRunning_ || !inventory_) {
        return;
    }
    show(OperationPlanner::plan(kind, selection.files, origin, *inventory_, environment_.trash),
         selection.filter, selection.hiddenByFilter);
}

void LibraryModel::prepareTrash(const std::string& productID) {
    if (!inventory_) {
        return;
    }
    auto files = FileSelection::filesOfProducts({productID}, std::nullopt, everyState(), *inventory_).files;
    if (!files.empty()) {
        prepare(OperationKind::moveToTrash, files, BatchOrigin::selection());
    }
}

void LibraryModel::prepareTrashBrand(const std::string& brandID) {
    if (!inventory_) {
        return;
    }
    // The identifier selects the files, but the origin records the brand's name, so the brand is
    // looked up first. An unknown identifier ends here.
    const auto& brands = inventory_->catalog().brands;
    const auto brand =
        std::find_if(brands.begin(), brands.end(), [&](const auto& each) { return each.id == brandID; });
    if (brand == brands.end()) {
        return;
    }
    auto files = FileSelection::filesOfBrands({brandID}, std::nullopt, everyState(), *inventory_);
    if (!files.empty()) {
        prepare(OperationKind::moveToTrash, files, BatchOrigin::brand(brand->name));
    }
}

void LibraryModel::prepareFix(const PluginIssue& issue) {
    if (!inventory_) {
        return;
    }
    const auto fix = IssueFixes::fix(issue, *inventory_);
    prepare(fix.kind, fix.files, BatchOrigin::issue(issue.kind));
}

void LibraryModel::prepareFixAll(IssueKind kind) {
    if (!inventory_) {
        return;
    }
    Issues ofKind;
    std::copy_if(issues_.begin(), issues_.end(), std::back_inserter(ofKind),
                 [kind](const PluginIssue& issue) { return issue.kind == kind; });
    const auto fix = IssueFixes::fixAll(ofKind, *inventory_);
    prepare(fix.kind, fix.files, BatchOrigin::issueGroup(kind));
}

// The entry is taken by value because the coroutine outlives the caller's statement. Only its id
// is used: the batch and its operations are read again from the store, so the plan rests on the
// journal and not on the history line.
QCoro::Task<> LibraryModel::prepareUndo(HistoryEntry entry) {
    if (isRunning_) {
        co_return;
    }
    struct Read {
        std::optional<BatchRow> batch;
        std::vector<OperationRow> operations;
    };
    // Captures copies of the store and the id, so the work off the main thread does not touch the
    // model.
    auto reading = offMainThread(this, [store = environment_.store, id = entry.id] {
        Read out;
        try {
            const auto batches = store->batches();
            const auto found = std::find_if(batches.begin(), batches.end(),
                                            [&](const BatchRow& batch) { return batch.id == id; });
            if (found != batches.end()) {
                out.operations = store->operations(found->id);
                out.batch = *found;
            }
        } catch (const std::exception&) {
            // A failed read looks the same as a batch that was not found: no batch, and so nothing
            // is shown.
            out.batch.reset();
        }
        return out;
    });
    const auto read = co_await reading;
    if (!read.batch) {
        co_return;
    }
    show(UndoPlanner::plan(*read.batch, read.operations), std::nullopt, {});
}

void LibraryModel::show(OperationPlan plan, std::optional<PluginFormat> filter, std::vector<FileURL> hidden) {
    // Fills in only sizes the plan lacks. This has to precede the summary, whose total is none as
    // soon as one move has no known size.
    for (auto& move : plan.moves) {
        if (!move.bytes) {
            if (const auto found = sizes_.find(move.source.path()); found != sizes_.end()) {
                move.bytes = found->second;
            }
        }
    }
    ConfirmationSummary::Facts facts;
    facts.sizes = sizes_;
    facts.runningBundleIDs =
        environment_.runningBundleIDs ? environment_.runningBundleIDs() : std::vector<std::string>{};
    // A sandbox counts as having the helper enabled, whatever the helper's status.
    facts.helperEnabled = isSandbox() || helperStatus_.kind() == HelperStatus::Case::enabled;
    facts.isWritable = isWritable;
    facts.isMovableLocally = isMovableLocally;
    facts.filter = filter;
    facts.hiddenByFilter = std::move(hidden);
    // The home folder is derived as the parent of the trash: with a trash at /Users/me/.Trash it
    // is /Users/me, which the summary writes as "~".
    facts.home = environment_.trash.parent();
    // Must be built before the next line moves the plan away.
    ConfirmationSummary summary(plan, facts);
    setPending(PendingOperation{randomUUIDText(), std::move(plan), std::move(summary)});
}

// Takes the pending operation and sets the running flag before the first suspension, so a second
// confirmation arriving meanwhile returns at the guard instead of running the plan twice.
QCoro::Task<> LibraryModel::confirmPending() {
    if (isRunning_ || !pending_) {
        co_return;
    }
    // Moved out first, because clearing the pending operation destroys what it holds.
    auto operation = std::move(*pending_);
    setPending(std::nullopt);
    setIsRunning(true);
    auto running = offMainThread(this, [runner = runner_, plan = std::move(operation.plan),
                                        at = currentTime()] { return runner->run(plan, at); });
    auto result = co_await running;
    // The result is set before the flag drops, so whoever reacts to isRunningChanged already finds
    // it. The rescan comes last, when the files are in their new places.
    setLastResult(std::move(result));
    setIsRunning(false);
    co_await rescan();
}

// Needs no pending operation: the runner is given just the batch id. The flag, result and rescan
// follow the same order as in confirmPending.
QCoro::Task<> LibraryModel::retryFailed(std::string batchID) {
    if (isRunning_) {
        co_return;
    }
    setIsRunning(true);
    auto retrying = offMainThread(
        this, [runner = runner_, batchID = std::move(batchID)] { return runner->retryFailed(batchID); });
    auto result = co_await retrying;
    setLastResult(std::move(result));
    setIsRunning(false);
    co_await rescan();
}

void LibraryModel::cancelPending() {
    setPending(std::nullopt);
}

void LibraryModel::dismissResult() {
    setLastResult(std::nullopt);
}

// The lists are refreshed whether or not the write succeeded, so a failed write leaves the issue
// listed as before.
QCoro::Task<> LibraryModel::ignore(PluginIssue issue) {
    auto storing = offMainThread(this, [store = environment_.store, issue, at = currentTime()] {
        try {
            store->ignoreIssue(issue.id(), std::string(rawValue(issue.kind)), at);
        } catch (const std::exception&) {
            // The lists then show what the store holds.
        }
    });
    co_await storing;
    co_await refreshIssues();
}

QCoro::Task<> LibraryModel::stopIgnoring(PluginIssue issue) {
    auto storing = offMainThread(this, [store = environment_.store, id = issue.id()] {
        try {
            store->stopIgnoring(id);
        } catch (const std::exception&) {
            // The lists then show what the store holds.
        }
    });
    co_await storing;
    co_await refreshIssues();
}

// Signals only a real change, whereas setLastResult signals on every call, even when clearing an
// empty result.
void LibraryModel::setIsRunning(bool value) {
    if (value != isRunning_) {
        isRunning_ = value;
        emit isRunningChanged();
    }
}

void LibraryModel::setLastResult(OptionalResult result) {
    lastResult_ = std::move(result);
    emit lastResultChanged();
}

} // namespace td
