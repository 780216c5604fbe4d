/*
 * Scans the plug-in folders and keeps what the pages read: inventory, sizes, history, issues and
 * helper status. The coroutines copy what they need, send blocking work to another thread through
 * offMainThread(), and store the answer after resuming, mostly through setters that emit the
 * signals. A scan publishes its inventory first, then records itself in the store, rereads history
 * and issues, and refreshes the updates model. Sizes come separately, cached ones first and then
 * measured ones in chunks. Members are touched on the main thread alone and so need no lock, but a
 * newer scan may start during a wait.
 */
#include "TDApp/Library/LibraryModel.hpp"

#include "TDApp/Environment/OffMainThread.hpp"
#include "TDApp/Library/CameBackFinder.hpp"
#include "TDApp/Operations/HistoryBuilder.hpp"
#include "TDApp/Operations/JournalRecovery.hpp"
#include "TDCore/Scanning/BundleSizer.hpp"
#include "TDStore/SizeEntry.hpp"
#include "TDStore/StoreError.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace td {
namespace {

BrandOrder storedBrandOrder(const KeyValueSettings* settings) {
    const auto text = settings ? settings->string(std::string(SettingsKey::brandOrder)) : std::nullopt;
    // An empty optional compares unequal to the text, so missing settings, a missing value and an
    // unknown word all give the order by name.
    return text == "pluginCount" ? BrandOrder::pluginCount : BrandOrder::name;
}

/// Settles the journal's unsettled rows; those that cannot be settled wait for the next start.
void recoverJournal(const std::shared_ptr<Store>& store) {
    // scan() passes a null store for a plain rescan, which skips the journal.
    if (!store) {
        return;
    }
    try {
        JournalRecovery::reconcile(store);
    } catch (const std::exception&) {
        // Left for the next start.
    }
}

/// Lends a shared mover to the operation runner.
class SharedMover final : public FileMoving {
public:
    explicit SharedMover(std::shared_ptr<const FileMoving> mover) : mover_(std::move(mover)) {}
    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override {
        return mover_->move(source, destination);
    }

private:
    std::shared_ptr<const FileMoving> mover_;
};

// The runner takes sole ownership of its movers while the environment keeps sharing them, so the
// wrapper holds a share. A null mover stays null instead of becoming a wrapper that would
// dereference it.
std::unique_ptr<const FileMoving> lend(std::shared_ptr<const FileMoving> mover) {
    return mover ? std::make_unique<const SharedMover>(std::move(mover)) : nullptr;
}

Timestamp now() {
    return Timestamp(std::chrono::system_clock::now());
}

/// The sizes of `misses`, at most `parallel` measured at once, in the order they finish.
std::vector<SizeEntry> measureChunk(const LibraryModel::Sizer& sizer,
                                    const std::vector<std::pair<FileURL, double>>& misses,
                                    std::size_t parallel) {
    std::vector<SizeEntry> results;
    results.reserve(misses.size());
    std::mutex mutex;
    std::atomic<std::size_t> next = 0;
    {
        // The workers live in an inner block because a jthread joins when destroyed: at the
        // closing brace all have finished, and `results` can be returned without the lock.
        std::vector<std::jthread> workers;
        const std::size_t count = std::min(parallel, misses.size());
        for (std::size_t worker = 0; worker < count; ++worker) {
            workers.emplace_back([&] {
                // The atomic counter hands out each index once, so a worker that gets small files
                // simply takes more of them. With 3 misses and `parallel` 8, 3 workers start; each
                // stops when it draws an index of 3 or more.
                for (std::size_t index = next++; index < misses.size(); index = next++) {
                    const auto& [url, mtime] = misses[index];
                    // Measured before the lock is taken; inside it, the measurements would run one
                    // after another.
                    SizeEntry entry{url.path(), mtime, sizer.allocatedSize(url)};
                    const std::lock_guard lock(mutex);
                    results.push_back(std::move(entry));
                }
            });
        }
    }
    return results;
}

} // namespace

LibraryModel::Scanner LibraryModel::defaultScanner() {
    return [](std::vector<PluginRoot> roots) { return Inventory::build(std::move(roots)); };
}

LibraryModel::Sizer LibraryModel::defaultSizer() {
    return Sizer{BundleSizer::modificationTime, BundleSizer::allocatedSize};
}

// Members are initialized in the order of their declaration, not of this list. `brandOrder_` must
// stay declared before `environment_`, because it reads the parameter before that is moved from;
// `updates_` and `runner_` must stay after it, because they read the member.
LibraryModel::LibraryModel(AppEnvironment environment, Scanner scanner, Sizer sizer, QObject* parent)
    : QObject(parent), brandOrder_(storedBrandOrder(environment.settings.get())),
      environment_(std::move(environment)), updates_(std::make_unique<UpdatesModel>(environment_)),
      scanner_(std::move(scanner)), sizer_(std::move(sizer)),
      runner_(std::make_shared<const OperationRunner>(environment_.store, lend(environment_.local),
                                                      lend(environment_.helper))) {}

void LibraryModel::setPending(OptionalPending pending) {
    pending_ = std::move(pending);
    emit pendingChanged();
}

void LibraryModel::setBrandOrder(BrandOrder order) {
    // Without settings the order still changes, but lasts only as long as this model.
    if (environment_.settings) {
        environment_.settings->set(std::string(rawValue(order)), std::string(SettingsKey::brandOrder));
    }
    if (order != brandOrder_) {
        brandOrder_ = order;
        emit brandOrderChanged();
    }
}

QCoro::Task<> LibraryModel::start() {
    co_await scan(/*recoveringJournal=*/true);
    co_await refreshHelperStatus();
    // Not awaited. The task runs at once up to its first wait, so `sizesRequested_` is already set
    // when the next line runs.
    refreshSizes();
    // Still null if a newer scan overtook the first one and has not delivered yet.
    if (inventory_) {
        updates_->downloadIfDue(inventory_);
    }
}

QCoro::Task<> LibraryModel::becameActive() {
    co_await refreshHelperStatus();
    if (inventory_) {
        auto downloading = updates_->downloadIfDue(inventory_);
        co_await downloading;
    }
}

QCoro::Task<> LibraryModel::rescan() {
    co_await scan(/*recoveringJournal=*/false);
}

// The journal is settled on the scan's own thread just before the scan, so that the first scan
// does not wait for the main thread (busy with the window's first paint) in between.
QCoro::Task<> LibraryModel::scan(bool recoveringJournal) {
    if (onRescanStart) {
        onRescanStart();
    }
    // Taken before the first wait, so that each scan can tell later whether it is still the
    // newest. If scan 2 starts while scan 1 is reading, scan 1 resumes with 1 against 2 and leaves
    // both the inventory and `isScanning` to scan 2.
    const auto number = ++newestScan_;
    setIsScanning(true);
    // Captures copies and not `this`: the blocking work must not depend on a model that may be
    // destroyed while it runs.
    auto scanning = offMainThread(this, [scanner = scanner_, roots = environment_.roots,
                                         store = recoveringJournal ? environment_.store : nullptr] {
        recoverJournal(store);
        return scanner(roots);
    });
    auto scanned = co_await scanning;
    if (number != newestScan_) {
        co_return; // A newer scan started meanwhile; its result is the one that counts.
    }
    // A new object replaces the old one, which is never altered; whoever still holds the old
    // pointer, such as a running refreshIssues(), keeps a consistent inventory.
    inventory_ = std::make_shared<const Inventory>(std::move(scanned));
    emit inventoryChanged();
    const auto store = environment_.store;
    const auto files = static_cast<std::int64_t>(inventory_->scan().plugins.size());
    const auto brands = static_cast<std::int64_t>(inventory_->catalog().brands.size());
    auto recording = offMainThread(this, [store, files, brands] {
        try {
            store->recordScan(now(), files, brands);
        } catch (const std::exception&) {
            // An unrecorded scan only leaves a gap in the scan dates.
        }
    });
    // Must finish before refreshHistory(), which reads the scan rows back from the store and would
    // otherwise miss this one.
    co_await recording;
    co_await refreshHistory();
    co_await refreshIssues();
    co_await updates_->refresh(inventory_);
    // Checked again because a newer scan may have started during the waits above. Clearing the
    // flag here would then report the end while that scan is still running.
    if (number == newestScan_) {
        setIsScanning(false);
        // False during the first scan of start(), which calls refreshSizes() itself afterwards;
        // measuring here as well would do the work twice.
        if (sizesRequested_) {
            measureMissingSizes();
        }
    }
}

QCoro::Task<> LibraryModel::refreshHistory() {
    struct Read {
        std::optional<History> history;
        std::vector<ScanRow> scans;
    };
    const auto store = environment_.store;
    auto reading = offMainThread(this, [store] {
        Read out;
        try {
            const auto batches = store->batches();
            std::map<std::string, std::vector<OperationRow>> operations;
            for (const auto& batch : batches) {
                try {
                    operations[batch.id] = store->operations(batch.id);
                } catch (const std::exception&) {
                    // One unreadable batch stays in the history without operations instead of
                    // costing the whole list.
                    operations[batch.id] = {};
                }
            }
            out.history = HistoryBuilder::entries(batches, operations);
        } catch (const std::exception&) {
            // `history` is still empty here, which tells the code after the wait to keep the
            // history and scan dates already shown.
            return out;
        }
        try {
            out.scans = store->scans();
        } catch (const std::exception&) {
        }
        return out;
    });
    auto read = co_await reading;
    if (!read.history) {
        co_return;
    }
    setHistory(std::move(*read.history));
    if (read.scans.empty()) {
        setScans(std::nullopt, std::nullopt);
    } else {
        // Relies on the store returning the oldest scan first. With a single row, both dates come
        // from that row.
        setScans(read.scans.front(), read.scans.back());
    }
}

QCoro::Task<> LibraryModel::refreshIssues() {
    const auto inventory = inventory_;
    if (!inventory) {
        co_return;
    }
    struct Read {
        Issues candidates;
        std::set<std::string> ignored;
    };
    const auto store = environment_.store;
    auto reading = offMainThread(this, [store, inventory] {
        Read out;
        out.candidates = inventory->issues();
        std::vector<OperationRow> done;
        try {
            // If this fails, `done` stays empty and only the inventory's own issues remain as
            // candidates.
            done = store->operations(OperationStatus::done);
        } catch (const std::exception&) {
        }
        const auto cameBack = CameBackFinder::find(done, *inventory);
        out.candidates.insert(out.candidates.end(), cameBack.begin(), cameBack.end());
        try {
            // If this fails, the set stays empty and every candidate is shown: an ignored issue
            // may reappear, but none is hidden by mistake.
            out.ignored = store->ignoredIssueIDs();
        } catch (const std::exception&) {
        }
        return out;
    });
    auto read = co_await reading;
    Issues shown;
    Issues ignored;
    // Both lists keep the candidates' order, the inventory's issues before those that came back.
    // The ID is read before push_back() moves the issue away.
    for (auto& issue : read.candidates) {
        (read.ignored.contains(issue.id()) ? ignored : shown).push_back(std::move(issue));
    }
    setIssues(std::move(shown), std::move(ignored));
}

QCoro::Task<> LibraryModel::refreshHelperStatus() {
    const auto installer = environment_.installer;
    if (!installer) {
        co_return;
    }
    auto asking = offMainThread(this, [installer] { return installer->status(); });
    setHelperStatus(co_await asking);
}

QCoro::Task<> LibraryModel::installHelper() {
    const auto installer = environment_.installer;
    if (!installer) {
        setHelperError(std::nullopt);
        co_return;
    }
    // Success yields no text, so the assignment below also clears the error of an earlier attempt.
    auto installing = offMainThread(this, [installer]() -> OptionalText {
        try {
            installer->install();
            return std::nullopt;
        } catch (const std::exception& failure) {
            return std::string(failure.what());
        }
    });
    auto error = co_await installing;
    setHelperError(std::move(error));
    // Asked after a failure too, so that the status shown is the helper's own answer and not
    // deduced from the outcome.
    co_await refreshHelperStatus();
}

QCoro::Task<std::string> LibraryModel::helperSelfTest() {
    auto testing = offMainThread(this, [selfTest = environment_.helperSelfTest]() -> std::string {
        if (!selfTest) {
            return {};
        }
        try {
            return selfTest();
        } catch (const std::exception& failure) {
            return failure.what();
        }
    });
    co_return co_await testing;
}

// In the order of `ScanResult::all()`, then the data items, without copying the records.
std::vector<FileURL> LibraryModel::sizedFilesOf(const Inventory& inventory) {
    const ScanResult& scan = inventory.scan();
    std::vector<FileURL> urls;
    urls.reserve(scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size() +
                 scan.dataItems.size() + scan.unusedDataItems.size());
    for (const auto* records : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        for (const auto& record : *records) {
            urls.push_back(record.url);
        }
    }
    for (const auto* items : {&scan.dataItems, &scan.unusedDataItems}) {
        for (const auto& item : *items) {
            urls.push_back(item.url);
        }
    }
    return urls;
}

QCoro::Task<LibraryModel::Lookup> LibraryModel::lookUp(std::vector<FileURL> urls) {
    auto looking = offMainThread(this, [store = environment_.store, sizer = sizer_, urls = std::move(urls)] {
        Lookup out;
        for (const auto& url : urls) {
            const auto mtime = sizer.modificationTime(url);
            if (!mtime) {
                continue; // Without a time the cache cannot tell a changed file: never sized.
            }
            std::optional<std::int64_t> cached;
            try {
                // The path and modification time are looked up together. A failed read leaves
                // `cached` empty, so the file counts as a miss and is measured.
                cached = store->cachedSize(url.path(), *mtime);
            } catch (const std::exception&) {
            }
            if (cached) {
                out.hits.emplace(url.path(), *cached);
            } else {
                out.misses.push_back(Miss{url, *mtime});
            }
        }
        return out;
    });
    co_return co_await looking;
}

QCoro::Task<> LibraryModel::refreshSizes() {
    // Set before the inventory is checked: if there is none yet, the scan that delivers it sees
    // the flag and measures the sizes.
    sizesRequested_ = true;
    const auto inventory = inventory_;
    if (!inventory) {
        co_return;
    }
    auto lookup = co_await lookUp(sizedFilesOf(*inventory));
    // Replaces the whole map, so files that are gone lose their entries, and misses have none
    // until their chunk is measured.
    setSizes(std::move(lookup.hits));
    co_await measure(std::move(lookup.misses));
}

QCoro::Task<> LibraryModel::measureMissingSizes() {
    const auto inventory = inventory_;
    if (!inventory) {
        co_return;
    }
    auto urls = sizedFilesOf(*inventory);
    // Compares paths only. A file that already has a size keeps it, even if it has changed, until
    // the next refreshSizes().
    std::erase_if(urls, [this](const FileURL& url) { return sizes_.contains(url.path()); });
    if (urls.empty()) {
        co_return;
    }
    auto lookup = co_await lookUp(std::move(urls));
    for (const auto& [path, bytes] : lookup.hits) {
        setSize(path, bytes);
    }
    co_await measure(std::move(lookup.misses));
}

QCoro::Task<> LibraryModel::measure(std::vector<Miss> misses) {
    // Each chunk is stored and published before the next starts, so sizes appear as they come and
    // finished chunks are kept if the model goes away. 450 misses make chunks of 200, 200 and 50.
    for (std::size_t first = 0; first < misses.size(); first += sizeChunk) {
        const auto last = std::min(misses.size(), first + sizeChunk);
        std::vector<std::pair<FileURL, double>> chunk;
        for (std::size_t index = first; index < last; ++index) {
            chunk.emplace_back(misses[index].url, misses[index].mtime);
        }
        auto measuring =
            offMainThread(this, [store = environment_.store, sizer = sizer_, chunk = std::move(chunk)] {
                auto measured = measureChunk(sizer, chunk, parallelMeasurements);
                try {
                    store->storeSizes(measured);
                } catch (const std::exception&) {
                    // Measured again at the next start; the figures still reach the pages.
                }
                return measured;
            });
        const auto results = co_await measuring;
        for (const auto& entry : results) {
            setSize(entry.path, entry.bytes);
        }
    }
    // Also emitted when there was nothing to measure, so a listener waiting for the end of a
    // refresh is not left hanging when every size was cached.
    emit sizesMeasured();
}

void LibraryModel::setSize(const std::string& path, std::int64_t bytes) {
    // try_emplace() leaves an existing entry alone, so the old value can still be compared. With
    // 10 stored, 12 overwrites it and notifies, while 10 does neither.
    const auto [at, inserted] = sizes_.try_emplace(path, bytes);
    if (inserted || at->second != bytes) {
        at->second = bytes;
        emit sizesChanged();
    }
}

void LibraryModel::setSizes(Sizes sizes) {
    if (sizes != sizes_) {
        sizes_ = std::move(sizes);
        emit sizesChanged();
    }
}

void LibraryModel::setIsScanning(bool value) {
    if (value != isScanning_) {
        isScanning_ = value;
        emit isScanningChanged();
    }
}

// Notifies on every call, even if the entries are equal, unlike setScans().
void LibraryModel::setHistory(History history) {
    history_ = std::move(history);
    emit historyChanged();
}

// The two dates change one after the other: a slot called directly by firstScanChanged() still
// reads the previous `lastScan_`.
void LibraryModel::setScans(OptionalScan first, OptionalScan last) {
    if (first != firstScan_) {
        firstScan_ = std::move(first);
        emit firstScanChanged();
    }
    if (last != lastScan_) {
        lastScan_ = std::move(last);
        emit lastScanChanged();
    }
}

void LibraryModel::setHelperStatus(HelperStatus status) {
    if (status != helperStatus_) {
        helperStatus_ = std::move(status);
        emit helperStatusChanged();
    }
}

void LibraryModel::setHelperError(OptionalText error) {
    if (error != helperError_) {
        helperError_ = std::move(error);
        emit helperErrorChanged();
    }
}

// `issuesChanged` goes out before `ignoredIssues_` is replaced, so a slot that combines both lists
// must listen to both signals.
void LibraryModel::setIssues(Issues shown, Issues ignored) {
    if (shown != issues_) {
        issues_ = std::move(shown);
        emit issuesChanged();
    }
    if (ignored != ignoredIssues_) {
        ignoredIssues_ = std::move(ignored);
        emit ignoredIssuesChanged();
    }
}

} // namespace td
