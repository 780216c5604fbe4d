/*
 * Runs the library model against sandboxed folders and a real store: start and rescan, recovery of
 * interrupted moves, size measuring, batches with undo, settings, and the fallbacks when the store
 * fails. Tests pass in their own scanner, sizer or file mover, wait for coroutines with `run` and
 * for later results with `eventually`. The fakes keep their state behind shared pointers, because
 * the model's work uses it from other threads. A gate stops that work at a known point: a test
 * first waits until a thread has reached it, checks the model, and opens it before waiting for the
 * work to end.
 */
#include "../Operations/SampleTreeSupport.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Environment/MemorySettings.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDApp/Operations/FileSelection.hpp"
#include "TDCore/Reports/InventoryExport.hpp"
#include "TDStore/StoreError.hpp"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::TemporaryFolder;

/// Blocks the threads that wait on it until the test opens it.
class Gate {
public:
    // Once the gate is open it stays open, so a thread that arrives later returns at once.
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        // The condition is checked again after each wake-up, so neither a spurious one nor the
        // notification sent for a new arrival lets a thread through.
        changed_.wait(lock, [this] { return open_; });
    }
    void open() {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so a thread that has just found the gate closed cannot miss the
        // notification before it sleeps.
        open_ = true;
        changed_.notify_all();
    }
    bool hasWaiter() {
        const std::lock_guard lock(mutex_);
        // The count is not lowered when a thread leaves, so this tells that some thread has
        // arrived, not that one is still waiting.
        return waiting_ > 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

/// Changes the library database behind the store's back, to make its calls fail.
void execute(const FileURL& base, const std::string& statement) {
    sqlite3* raw = nullptr;
    // A failed assertion returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(base.appending("library.sqlite").path().c_str(), &raw), SQLITE_OK);
    // Closes the connection on each way out from here, including the early return of the assertion
    // below.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, sqlite3_close);
    // The model may still be storing sizes; wait for its write as the store itself would.
    sqlite3_busy_timeout(database.get(), 5000);
    // Runs all statements in the text, separated by semicolons, and stops at the first that fails.
    ASSERT_EQ(sqlite3_exec(database.get(), statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << statement;
}

void run(QCoro::Task<> task) {
    // Runs an event loop until the task ends, so queued signals and results reach the model in the
    // meantime.
    QCoro::waitFor(std::move(task));
}

bool eventually(const std::function<bool()>& condition) {
    // Checks the condition on the test's thread and handles events between the checks, so the
    // condition may read the model. Gives false after 20 seconds.
    return QTest::qWaitFor(condition, 20000);
}

/// A sandbox over a generated sample tree.
struct SampleSandbox {
    explicit SampleSandbox(int bundles)
        : tree(bundles, 7), environment(AppEnvironment::sandbox(tree.base())) {}
    // Has to stay before `environment`, which is built from this tree's base.
    testing::SampleTreeFolder tree;
    AppEnvironment environment;
};

/// A sandbox whose scan finds plain files as plug-ins, `count` of them.
struct FlatSandbox {
    // `files` and `mutex` are declared last but have default initializers, so `add` can already
    // use them in this body.
    explicit FlatSandbox(std::size_t count) : environment(AppEnvironment::sandbox(folder.url())) {
        for (std::size_t index = 0; index < count; ++index) {
            add(fmt::format("p{}.vst3", index));
        }
    }
    void add(const std::string& name) {
        // Taken because a scan may be walking the list on another thread.
        const std::lock_guard lock(*mutex);
        files->push_back(folder.writeFile("plugins/" + name, "data"));
    }
    LibraryModel::Scanner scanner() const {
        // Holds the list and its mutex by shared pointer, so a model can use the scanner after the
        // sandbox is gone, and a file added later is found by the next scan.
        return [files = files, mutex = mutex](std::vector<PluginRoot> roots) {
            ScanResult scan;
            const std::lock_guard lock(*mutex);
            for (const auto& url : *files) {
                BundleRecord record;
                record.url = url;
                record.format = PluginFormat::vst3;
                record.fileStem = url.lastComponentWithoutExtension();
                scan.plugins.push_back(record);
            }
            return Inventory::build(std::move(roots), std::move(scan));
        };
    }
    TemporaryFolder folder;
    AppEnvironment environment;
    std::shared_ptr<std::vector<FileURL>> files = std::make_shared<std::vector<FileURL>>();
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
};

/// Counts measurements and the most that ran at once; times can be replaced by path.
struct CountingSizer {
    LibraryModel::Sizer sizer() {
        // The first function gives a file's modification time, the second measures its size. The
        // time is 1000.0 unless a test replaced it, and the size is the length of the path, so a
        // test can work out the expected value.
        return LibraryModel::Sizer{
            [state = state](const FileURL& url) -> std::optional<double> {
                const std::lock_guard lock(state->mutex);
                // A stored nullopt means a time that cannot be read, which is not the same as
                // having no entry; so the entry is looked up by key and returned as it is.
                if (const auto found = state->times.find(url.path()); found != state->times.end()) {
                    return found->second;
                }
                return 1000.0;
            },
            [state = state](const FileURL& url) -> std::int64_t {
                const auto running = ++state->running;
                auto most = state->most.load();
                // Raises the maximum without a lock. When the exchange fails, `most` takes the
                // value now stored: with 5 running and 3 loaded, another thread storing 6 makes
                // the exchange fail, and the loop ends because 5 is not above 6.
                while (running > most && !state->most.compare_exchange_weak(most, running)) {
                }
                if (state->gate) {
                    state->gate->wait();
                }
                // Counted after the gate, so a measurement that is held counts as running but not
                // yet as measured.
                ++state->measured;
                --state->running;
                return static_cast<std::int64_t>(url.path().size());
            }};
    }
    // The time may be nullopt, which makes the file one whose time cannot be read.
    void setTime(const FileURL& url, std::optional<double> time) {
        const std::lock_guard lock(state->mutex);
        state->times[url.path()] = time;
    }
    struct State {
        std::mutex mutex;
        std::map<std::string, std::optional<double>> times;
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        std::atomic<int> measured = 0;
        // A plain pointer read by the measuring threads, so it has to be set before a model starts
        // to measure. While it is null, nothing is held.
        std::shared_ptr<Gate> gate;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

// Uses the default scanner and sizer on real files. The second model shares the store, which shows
// that scans and sizes outlive the model that recorded them.
TEST(LibraryModel, StartScansRecordsAndSizesEveryFile) {
    SampleSandbox sandbox(60);
    LibraryModel model(sandbox.environment);
    QSignalSpy inventories(&model, &LibraryModel::inventoryChanged);
    run(model.start());

    ASSERT_TRUE(model.inventory());
    EXPECT_EQ(inventories.count(), 1);
    EXPECT_FALSE(model.isScanning());
    ASSERT_TRUE(model.lastScan());
    // The store was empty, so the one scan just recorded is both the first and the last. The
    // second model's start adds another, and the two then differ.
    EXPECT_EQ(model.firstScan(), model.lastScan());
    EXPECT_EQ(model.lastScan()->files, static_cast<std::int64_t>(model.inventory()->scan().plugins.size()));
    EXPECT_FALSE(model.issues().empty());
    EXPECT_TRUE(model.ignoredIssues().empty());
    EXPECT_EQ(model.helperStatus(), HelperStatus::notInstalled());

    const auto& scan = model.inventory()->scan();
    // Data items, used and unused, get a size too, so counting the bundles alone would make the
    // wait below miss its number.
    const auto expected = scan.all().size() + scan.dataItems.size() + scan.unusedDataItems.size();
    EXPECT_TRUE(eventually([&] { return model.sizes().size() == expected; })) << model.sizes().size();

    // A second model finds every size in the store's cache.
    CountingSizer counting;
    auto sizer = counting.sizer();
    // The sizes were stored under the files' real times. With the counting sizer's fixed 1000.0
    // the lookups would miss and the files would be measured again.
    sizer.modificationTime = LibraryModel::defaultSizer().modificationTime;
    LibraryModel second(sandbox.environment, LibraryModel::defaultScanner(), sizer);
    run(second.start());
    EXPECT_TRUE(eventually([&] { return second.sizes() == model.sizes(); }));
    EXPECT_EQ(counting.state->measured.load(), 0);
    EXPECT_NE(second.firstScan(), second.lastScan());
}

// Five interrupted moves; settling the second fails in the store, so recovery stops there and the
// later rows wait, while the scan still runs.
TEST(LibraryModel, RecoveryStopsAtTheFirstStoreError) {
    FlatSandbox sandbox(1);
    const auto& store = sandbox.environment.store;
    const auto batch = store->beginBatch("moveToUnused", "selection", timestampFromSeconds(100));
    // The source is still there and the destination is not, so recovery can tell that the move did
    // not take place and settles the row as failed.
    const auto existing = sandbox.folder.writeFile("there", "x");
    const auto missing = sandbox.folder / "gone";
    std::vector<std::int64_t> ids;
    ids.push_back(
        store->recordIntent(batch, 0, existing.path(), missing.path(), false, std::nullopt, std::nullopt));
    // Intents that are never marked done are what an interrupted batch leaves in the journal.
    for (int seq = 1; seq < 5; ++seq) {
        ids.push_back(store->recordIntent(batch, seq, existing.path(), missing.path(), false, std::nullopt,
                                          std::nullopt));
    }

    // The trigger refuses changes to the second row only; the other four could be updated.
    execute(sandbox.folder.url(), "CREATE TRIGGER refuse BEFORE UPDATE ON operations WHEN OLD.id = " +
                                      std::to_string(ids[1]) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    LibraryModel model(sandbox.environment, sandbox.scanner());
    run(model.start());

    ASSERT_TRUE(model.inventory());
    const auto rows = store->operations(batch);
    ASSERT_EQ(rows.size(), 5U);
    // The first row is settled and the second stays an intent because its update was refused. The
    // last three would have accepted an update, so finding them unchanged shows that recovery
    // stopped.
    const std::vector<OperationStatus> expected{OperationStatus::failed, OperationStatus::intent,
                                                OperationStatus::intent, OperationStatus::intent,
                                                OperationStatus::intent};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].status, expected[row]) << "row " << row + 1;
    }
    EXPECT_EQ(rows[0].failureCode, std::optional<std::string>("interrupted"));
    ASSERT_EQ(model.history().size(), 1U);
}

// 450 misses are measured 200, 200 and 50 at a time, at most 8 at once; each chunk reaches
// `sizes` before the next one is measured, and the cache then answers for all of them.
TEST(LibraryModel, MissesAreMeasuredChunkByChunk) {
    FlatSandbox sandbox(450);
    CountingSizer counting;
    LibraryModel model(sandbox.environment, sandbox.scanner(), counting.sizer());
    // Both numbers are taken together at each signal, which ties the entries that had arrived to
    // the measurements made by then.
    std::vector<std::pair<std::size_t, int>> growth; // (entries in sizes, measurements made)
    QObject::connect(&model, &LibraryModel::sizesChanged,
                     [&] { growth.emplace_back(model.sizes().size(), counting.state->measured.load()); });
    run(model.start());
    ASSERT_TRUE(eventually([&] { return model.sizes().size() == 450; }));

    for (const auto boundary : {std::size_t{200}, std::size_t{400}}) {
        const auto at = std::find_if(growth.begin(), growth.end(),
                                     [&](const auto& step) { return step.first == boundary; });
        ASSERT_NE(at, growth.end()) << boundary;
        // When the 200th entry arrives exactly 200 files have been measured; a next chunk started
        // too early would make the count higher. The same holds at 400.
        EXPECT_EQ(at->second, static_cast<int>(boundary)) << "measured when " << boundary << " were in";
    }
    EXPECT_EQ(growth.size(), 450U); // one change per entry
    EXPECT_LE(counting.state->most.load(), 8);

    LibraryModel again(sandbox.environment, sandbox.scanner(), counting.sizer());
    run(again.start());
    ASSERT_TRUE(eventually([&] { return again.sizes().size() == 450; }));
    // The second model uses the same counter, so the unchanged 450 shows that the cache answered
    // for all its files.
    EXPECT_EQ(counting.state->measured.load(), 450);
}

// A cached file keeps its size, a changed time is measured again and stored with the new time,
// a file whose time cannot be read never gets a size.
TEST(LibraryModel, CacheIsKeyedByExactModificationTime) {
    FlatSandbox sandbox(3);
    const auto files = *sandbox.files;
    CountingSizer counting;
    counting.setTime(files[2], std::nullopt);
    // The sizer reports 1000.0 for the first two files. The first therefore matches its cached
    // entry and keeps 11; the second was stored under 999.0, so its 22 is out of date and it is
    // measured. The third has no time and is not measured, which leaves one measurement and two
    // sizes.
    sandbox.environment.store->storeSizes({{files[0].path(), 1000.0, 11}, {files[1].path(), 999.0, 22}});

    LibraryModel model(sandbox.environment, sandbox.scanner(), counting.sizer());
    run(model.start());
    ASSERT_TRUE(
        eventually([&] { return counting.state->measured.load() == 1 && model.sizes().size() == 2; }));
    EXPECT_EQ(model.sizes().at(files[0].path()), 11);
    EXPECT_EQ(model.sizes().at(files[1].path()), static_cast<std::int64_t>(files[1].path().size()));
    EXPECT_FALSE(model.sizes().contains(files[2].path()));
    // Asking with the new time shows that the measured size was stored under it.
    EXPECT_EQ(sandbox.environment.store->cachedSize(files[1].path(), 1000.0),
              std::optional<std::int64_t>(static_cast<std::int64_t>(files[1].path().size())));

    run(model.rescan());
    // Gives results that are already queued the chance to arrive before the unchanged count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(counting.state->measured.load(), 1);
    EXPECT_FALSE(model.sizes().contains(files[2].path()));
}

// The start-up's measurement says when its last chunk is in; a rescan that finds a file without
// a size says so again once that file is in.
TEST(LibraryModel, SizesMeasuredFollowsTheLastSize) {
    FlatSandbox sandbox(450);
    CountingSizer counting;
    LibraryModel model(sandbox.environment, sandbox.scanner(), counting.sizer());
    std::vector<std::size_t> measured; // entries in sizes at each signal
    // Records how many sizes the model holds at the moment of the signal, so a signal sent before
    // the last chunk would show as a smaller number.
    QObject::connect(&model, &LibraryModel::sizesMeasured, [&] { measured.push_back(model.sizes().size()); });
    run(model.start());
    ASSERT_TRUE(eventually([&] { return !measured.empty(); }));
    // One entry means that the steps at 200 and 400 gave no signal of their own.
    EXPECT_EQ(measured, std::vector<std::size_t>{450});

    sandbox.add("moved.vst3");
    run(model.rescan());
    ASSERT_TRUE(eventually([&] { return measured.size() == 2; }));
    EXPECT_EQ(measured.back(), 451U);
}

// A file that appears after start-up (a move's new path) is measured after the rescan.
TEST(LibraryModel, RescanMeasuresFilesWithoutASize) {
    FlatSandbox sandbox(2);
    CountingSizer counting;
    LibraryModel model(sandbox.environment, sandbox.scanner(), counting.sizer());
    run(model.start());
    ASSERT_TRUE(eventually([&] { return model.sizes().size() == 2; }));

    sandbox.add("moved.vst3");
    run(model.rescan());
    const auto moved = sandbox.files->back().path();
    EXPECT_TRUE(eventually([&] { return model.sizes().contains(moved); }));
    // Two files at the start and the added one; the rescan did not measure the first two again.
    EXPECT_EQ(counting.state->measured.load(), 3);
}

// Of overlapping scans only the newest started one is applied, and it alone ends `isScanning`.
TEST(LibraryModel, OnlyTheNewestScanIsApplied) {
    struct Case {
        const char* name;
        bool olderFinishesFirst;
    };
    for (const auto& [name, olderFinishesFirst] : {Case{"older first", true}, Case{"newer first", false}}) {
        FlatSandbox sandbox(1);
        // One gate for each scan, picked by the order of the calls. There are two, so the scanner
        // can run only twice in each case.
        auto gates = std::make_shared<std::vector<std::shared_ptr<Gate>>>(
            std::vector{std::make_shared<Gate>(), std::make_shared<Gate>()});
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto scanner = [gates, calls, inner = sandbox.scanner()](std::vector<PluginRoot> roots) {
            // The counter is atomic because the two scans overlap on different threads. The first
            // call gets 0 and so the first gate.
            const auto call = (*calls)++;
            (*gates)[static_cast<std::size_t>(call)]->wait();
            auto inventory = inner(std::move(roots));
            // The older scan gives an empty inventory, so a single plug-in at the end proves that
            // the newer result was the one applied.
            return call == 0 ? Inventory::build({}) : inventory; // the newer scan finds the file
        };
        LibraryModel model(sandbox.environment, scanner);
        QSignalSpy scanning(&model, &LibraryModel::isScanningChanged);
        auto older = model.rescan();
        // The older scan must have taken its number before the newer one starts, or the two could
        // swap gates.
        ASSERT_TRUE(eventually([&] { return (*gates)[0]->hasWaiter(); })) << name;
        auto newer = model.rescan();
        ASSERT_TRUE(eventually([&] { return (*gates)[1]->hasWaiter(); })) << name;

        (*gates)[olderFinishesFirst ? 0 : 1]->open();
        // When the older scan ends first, its result is dropped: there is no inventory yet and the
        // model still counts as scanning, because the newer scan is not done.
        if (olderFinishesFirst) {
            QCoro::waitFor(std::move(older));
            EXPECT_TRUE(model.isScanning()) << name;
            EXPECT_FALSE(model.inventory()) << name;
            (*gates)[1]->open();
            QCoro::waitFor(std::move(newer));
        } else {
            // When the newer scan ends first, scanning is over although the older one is still
            // held. The older result comes later and must not replace the inventory.
            QCoro::waitFor(std::move(newer));
            EXPECT_FALSE(model.isScanning()) << name;
            (*gates)[0]->open();
            QCoro::waitFor(std::move(older));
        }
        ASSERT_TRUE(model.inventory()) << name;
        EXPECT_EQ(model.inventory()->scan().plugins.size(), 1U) << name;
        EXPECT_FALSE(model.isScanning()) << name;
        // One change to true and one to false: the second start and the end of the overtaken scan
        // give no signal.
        EXPECT_EQ(scanning.count(), 2) << name;
    }
}

// A model destroyed while its work runs off the main thread: its waiting coroutines end right
// then and free what they hold (the inventory, and the store once that work ends); when the
// work ends, nothing resumes into the destroyed model.
TEST(LibraryModel, DestroyedModelLeavesNoWaitingWork) {
    FlatSandbox sandbox(3);
    CountingSizer counting;
    // Set before the model is made, as the measuring threads read it without a lock.
    counting.state->gate = std::make_shared<Gate>();
    auto scanGate = std::make_shared<Gate>();
    auto scans = std::make_shared<std::atomic<int>>(0);
    auto scanner = [scanGate, scans, inner = sandbox.scanner()](std::vector<PluginRoot> roots) {
        // The first scan passes so that the model can start; the next one waits and is still
        // running when the model is destroyed.
        if ((*scans)++ > 0) {
            scanGate->wait();
        }
        return inner(std::move(roots));
    };
    // The environment is moved in, so the sandbox keeps no share of the store, which would stop it
    // from being freed at the end.
    auto model = std::make_unique<LibraryModel>(std::move(sandbox.environment), scanner, counting.sizer());
    run(model->start());
    ASSERT_TRUE(eventually([&] { return counting.state->gate->hasWaiter(); })) << "sizes measured";
    auto rescanning = model->rescan();
    ASSERT_TRUE(eventually([&] { return scanGate->hasWaiter(); })) << "second scan started";
    // Weak pointers watch both objects without keeping them alive.
    const std::weak_ptr<const Inventory> inventory = model->inventory();
    const std::weak_ptr<Store> store = model->environment().store;

    model.reset();
    EXPECT_TRUE(rescanning.isReady());
    // The inventory is gone as soon as the model is. The store is checked only further down, since
    // the work still running may hold it until it ends.
    EXPECT_TRUE(inventory.expired());

    counting.state->gate->open();
    scanGate->open();
    QThreadPool::globalInstance()->waitForDone();
    // Delivers what the finished work has posted; this is where something would resume into the
    // destroyed model if it were still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(counting.state->measured.load(), 3);
    EXPECT_TRUE(store.expired());
}

// Start on a sample tree, move one brand to Unused and undo it: the banner, the history, the
// sizes of the new paths and the issues follow each step.
TEST(LibraryModel, MoveOneBrandToUnusedAndUndoIt) {
    SampleSandbox sandbox(80);
    LibraryModel model(sandbox.environment);
    run(model.start());
    ASSERT_TRUE(model.inventory());
    // This list and the iterator found in it belong to the current inventory. They are used only
    // until the batch is confirmed, because the model then gets a new one.
    const auto& brands = model.inventory()->catalog().brands;
    const auto brand = std::max_element(brands.begin(), brands.end(), [](const auto& a, const auto& b) {
        return a.products.size() < b.products.size();
    });
    ASSERT_NE(brand, brands.end());
    const auto files =
        FileSelection::filesOfBrands({brand->id}, std::nullopt, {BundleState::active}, *model.inventory());
    ASSERT_FALSE(files.empty());
    // A copy, since the model's own list changes with the move and the original is needed again
    // after the undo.
    const auto issuesBefore = model.issues();
    ASSERT_TRUE(eventually([&] { return !model.sizes().empty(); }));

    model.prepare(OperationKind::moveToUnused, files, BatchOrigin::brand(brand->name));
    ASSERT_TRUE(model.pending());
    // Copied before confirming, which clears the pending batch, because the moves are needed for
    // all later checks.
    const auto moves = model.pending()->plan.moves;
    ASSERT_FALSE(moves.empty());
    run(model.confirmPending());

    EXPECT_FALSE(model.pending());
    EXPECT_FALSE(model.isRunning());
    ASSERT_TRUE(model.lastResult());
    EXPECT_EQ(model.lastResult()->doneCount, static_cast<int>(moves.size()));
    EXPECT_TRUE(model.lastResult()->failed.empty());
    ASSERT_EQ(model.history().size(), 1U);
    EXPECT_EQ(model.history().front().id, model.lastResult()->batchID);
    for (const auto& move : moves) {
        EXPECT_TRUE(model.inventory()->item(move.destination)) << move.destination.path();
    }
    // The new paths have no size when the batch ends; they are measured afterwards, so the test
    // waits for them.
    EXPECT_TRUE(eventually([&] {
        return std::all_of(moves.begin(), moves.end(), [&](const PlannedMove& move) {
            return model.sizes().contains(move.destination.path());
        });
    }));
    EXPECT_NE(model.issues(), issuesBefore);

    run(model.prepareUndo(model.history().front()));
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->plan.moves.size(), moves.size());
    run(model.confirmPending());
    ASSERT_TRUE(model.lastResult());
    EXPECT_EQ(model.lastResult()->doneCount, static_cast<int>(moves.size()));
    // The undo is a batch of its own and stands at the front. The original is now at the back and
    // cannot be undone a second time.
    ASSERT_EQ(model.history().size(), 2U);
    EXPECT_FALSE(model.history().back().canUndo());
    for (const auto& move : moves) {
        EXPECT_TRUE(model.inventory()->item(move.source)) << move.source.path();
    }
    // With every file at its old path the issues are the same again, including their order.
    EXPECT_EQ(model.issues(), issuesBefore);
}

// Nothing is prepared before the first scan or while a batch runs.
TEST(LibraryModel, PrepareGuards) {
    SampleSandbox sandbox(40);
    auto gate = std::make_shared<Gate>();
    // Waits at the gate before each move and then passes it on to the sandbox's own mover, so the
    // batch stays running for as long as the test needs.
    struct BlockingMover final : FileMoving {
        std::shared_ptr<Gate> gate;
        std::shared_ptr<const FileMoving> inner;
        std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override {
            gate->wait();
            return inner->move(source, destination);
        }
    };
    auto mover = std::make_shared<BlockingMover>();
    mover->gate = gate;
    mover->inner = sandbox.environment.local;
    // Replaced before the model is made from the environment, so that the model's batch uses the
    // blocking mover.
    sandbox.environment.local = mover;
    LibraryModel model(sandbox.environment);
    QSignalSpy pendings(&model, &LibraryModel::pendingChanged);
    // Built straight from the tree, because the test needs real paths while the model has not
    // scanned yet.
    const auto plugins = Inventory::build(sandbox.tree.roots()).scan().plugins;
    ASSERT_GE(plugins.size(), 2U);
    const auto first = plugins.front().url;
    const auto second = plugins.back().url;
    model.prepare(OperationKind::moveToUnused, {first}, BatchOrigin::selection());
    EXPECT_FALSE(model.pending());
    EXPECT_EQ(pendings.count(), 0);

    run(model.rescan());
    model.prepare(OperationKind::moveToUnused, {first}, BatchOrigin::selection());
    ASSERT_TRUE(model.pending());
    const auto firstID = model.pending()->id;
    // Preparing the same file again replaces the pending batch with a new one under a new ID.
    model.prepare(OperationKind::moveToUnused, {first}, BatchOrigin::selection());
    ASSERT_TRUE(model.pending());
    EXPECT_NE(model.pending()->id, firstID);

    // Started but not waited for: it cannot end while the gate is closed, and the checks below
    // need a batch in progress.
    auto confirming = model.confirmPending();
    ASSERT_TRUE(eventually([&] { return gate->hasWaiter(); }));
    EXPECT_TRUE(model.isRunning());
    // Taken after confirming has already cleared the pending batch, so that change is not counted
    // against the two calls below.
    const auto before = pendings.count();
    model.prepare(OperationKind::moveToUnused, {second}, BatchOrigin::selection());
    run(model.retryFailed("none"));
    EXPECT_EQ(pendings.count(), before);
    EXPECT_FALSE(model.pending());
    // Has to come before the wait for the confirmation, which would otherwise not return.
    gate->open();
    QCoro::waitFor(std::move(confirming));
    EXPECT_FALSE(model.isRunning());
    ASSERT_TRUE(model.lastResult());
    // Only the file from before the batch was moved; the second one was not queued for later.
    EXPECT_EQ(model.lastResult()->doneCount, 1);
}

TEST(LibraryModel, BrandOrderSetting) {
    struct Case {
        std::optional<std::string> stored;
        BrandOrder expected;
    };
    // The stored text has to match exactly: "PluginCount" with a capital P falls back to the order
    // by name, just as a missing setting does.
    for (const auto& [stored, expected] :
         {Case{"pluginCount", BrandOrder::pluginCount}, Case{"PluginCount", BrandOrder::name},
          Case{"name", BrandOrder::name}, Case{std::nullopt, BrandOrder::name}}) {
        const TemporaryFolder folder;
        auto environment = AppEnvironment::sandbox(folder.url());
        environment.settings->set(stored, std::string(SettingsKey::brandOrder));
        LibraryModel model(environment);
        EXPECT_EQ(model.brandOrder(), expected) << stored.value_or("(none)");

        // Assigning the current value writes the setting without telling observers.
        QSignalSpy changes(&model, &LibraryModel::brandOrderChanged);
        // Removes the setting first, so finding it again afterwards proves that assigning an equal
        // value did write it.
        environment.settings->set(std::nullopt, std::string(SettingsKey::brandOrder));
        model.setBrandOrder(expected);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(environment.settings->string(std::string(SettingsKey::brandOrder)),
                  std::optional<std::string>(std::string(rawValue(expected))));
    }
}

TEST(LibraryModel, SandboxHelperInstallationOnlyClearsTheError) {
    const TemporaryFolder folder;
    LibraryModel model(AppEnvironment::sandbox(folder.url()));
    QSignalSpy statuses(&model, &LibraryModel::helperStatusChanged);
    // Neither installing nor becoming active changes the status in a sandbox, so there is no
    // status signal to count.
    run(model.installHelper());
    run(model.becameActive());
    EXPECT_EQ(model.helperStatus(), HelperStatus::notInstalled());
    EXPECT_FALSE(model.helperError());
    EXPECT_EQ(statuses.count(), 0);
}

} // namespace
} // namespace td

namespace td {
namespace {

// A plug-in that the journal says was moved away, active at its old place again, is a came-back
// issue; ignoring it moves it to the ignored ones.
TEST(LibraryModel, FilesThatCameBackAreIssues) {
    FlatSandbox sandbox(2);
    const auto& store = sandbox.environment.store;
    const auto putBack = (*sandbox.files)[0];
    const auto batch = store->beginBatch("moveToTrash", "selection", timestampFromSeconds(100));
    // Recorded and marked done without moving anything: the journal says the file is gone while
    // the sandbox's scan still finds it at its old place.
    const auto id = store->recordIntent(batch, 0, putBack.path(), putBack.path() + ".trashed", false,
                                        std::nullopt, std::nullopt);
    store->markDone(id, putBack.path() + ".trashed");

    LibraryModel model(sandbox.environment, sandbox.scanner());
    run(model.start());
    const auto cameBack =
        std::find_if(model.issues().begin(), model.issues().end(),
                     [](const PluginIssue& issue) { return issue.kind == IssueKind::cameBack; });
    ASSERT_NE(cameBack, model.issues().end());
    ASSERT_EQ(cameBack->files.size(), 1U);
    EXPECT_EQ(cameBack->files.front(), putBack);

    // A copy, because ignoring changes the list that the iterator points into.
    const PluginIssue issue = *cameBack;
    run(model.ignore(issue));
    EXPECT_EQ(std::count(model.issues().begin(), model.issues().end(), issue), 0);
    EXPECT_EQ(std::count(model.ignoredIssues().begin(), model.ignoredIssues().end(), issue), 1);
}

// When the store cannot read the ignored issues every issue is shown; when it cannot read (or
// record) the scans the first and last scan disappear; the rest of the refresh goes on.
TEST(LibraryModel, StoreFailuresEndInTheirFallbacks) {
    FlatSandbox sandbox(2);
    const auto& store = sandbox.environment.store;
    // A batch without rows, put there so the end of the test can see that the history is still
    // loaded after the other reads have failed.
    store->beginBatch("moveToUnused", "selection", timestampFromSeconds(100));
    LibraryModel model(sandbox.environment, sandbox.scanner());
    run(model.start());
    ASSERT_EQ(model.history().size(), 1U);
    ASSERT_TRUE(model.lastScan());
    ASSERT_FALSE(model.issues().empty());
    // Copied before one issue is ignored, so it is the full list, the one expected back when the
    // ignored issues cannot be read.
    const auto shown = model.issues();
    run(model.ignore(shown.front()));
    ASSERT_EQ(model.ignoredIssues().size(), 1U);

    // Takes away just the two tables the fallbacks are about; the journal's tables stay readable.
    execute(sandbox.folder.url(), "DROP TABLE ignored_issues; DROP TABLE scans;");
    run(model.rescan());
    EXPECT_EQ(model.issues(), shown) << "every issue shown";
    EXPECT_TRUE(model.ignoredIssues().empty());
    // The scan dates are cleared and not kept from the refresh before, as the scans themselves
    // could not be read.
    EXPECT_FALSE(model.firstScan());
    EXPECT_FALSE(model.lastScan());
    EXPECT_EQ(model.history().size(), 1U);
}

// A batch whose rows cannot be read is shown without them, the other batches in full; a journal
// whose batches cannot be read keeps the history and the scan dates that were shown.
TEST(LibraryModel, UnreadableJournalEndsInItsFallbacks) {
    FlatSandbox sandbox(2);
    const auto& store = sandbox.environment.store;
    const auto files = *sandbox.files;
    const auto readable = store->beginBatch("moveToUnused", "selection", timestampFromSeconds(100));
    store->markDone(store->recordIntent(readable, 0, files[0].path(), "/unused/a", false, 10, std::nullopt),
                    "/unused/a");
    // Its later time, 200 against 100, puts the damaged batch at the front of the history.
    const auto damaged = store->beginBatch("moveToTrash", "selection", timestampFromSeconds(200));
    store->markDone(store->recordIntent(damaged, 0, files[1].path(), "/trash/b", false, 20, std::nullopt),
                    "/trash/b");
    // The damaged batch's rows fail to read, as rows on a damaged page would.
    execute(sandbox.folder.url(),
            "ALTER TABLE operations RENAME TO journal_rows; CREATE VIEW operations AS SELECT id, batch_id, "
            "seq, source, destination, final_destination, status, failure_code, failure_detail, is_data, "
            "bytes, reverts, reverted_by, CASE WHEN batch_id = '" +
                damaged + "' THEN json('damaged') ELSE updated_at END AS updated_at FROM journal_rows;");

    // The view has taken the place of the `operations` table. Its json('damaged') is not valid
    // JSON, so SQLite raises an error on reading a row of that batch, while the other batch's rows
    // read as usual.
    LibraryModel model(sandbox.environment, sandbox.scanner());
    run(model.start());
    ASSERT_EQ(model.history().size(), 2U);
    const auto& newest = model.history().front();
    EXPECT_EQ(newest.id, damaged);
    EXPECT_EQ(newest.kind, OperationKind::moveToTrash);
    // The row had been marked done, so the zero comes from the fallback and not from the journal.
    EXPECT_EQ(newest.doneCount, 0);
    EXPECT_TRUE(newest.paths.empty());
    const auto& oldest = model.history().back();
    EXPECT_EQ(oldest.id, readable);
    EXPECT_EQ(oldest.doneCount, 1);
    EXPECT_EQ(oldest.paths, std::vector<std::string>{files[0].path()});

    // Copies of what is shown now, to compare with after the batches have become unreadable.
    const auto history = model.history();
    const auto lastScan = model.lastScan();
    ASSERT_TRUE(lastScan);
    // The scans keep their table, so the rescan can still be recorded although the batches cannot
    // be read.
    execute(sandbox.folder.url(), "ALTER TABLE batches RENAME TO unreadable_batches;");
    run(model.rescan());
    EXPECT_EQ(store->scans().size(), 2U) << "the rescan was recorded";
    EXPECT_EQ(model.history(), history);
    // The store holds two scans by now, but the model keeps the dates from before the failed read.
    // At that time there was one scan, so the first and the last are the same.
    EXPECT_EQ(model.lastScan(), lastScan);
    EXPECT_EQ(model.firstScan(), lastScan);
}

// A size cache that refuses every write still lets each measured size reach `sizes`.
TEST(LibraryModel, MeasuredSizesArriveWhenTheCacheRefusesThem) {
    FlatSandbox sandbox(3);
    execute(sandbox.folder.url(),
            "CREATE TRIGGER refuse BEFORE INSERT ON sizes BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    CountingSizer counting;
    LibraryModel model(sandbox.environment, sandbox.scanner(), counting.sizer());
    run(model.start());
    ASSERT_TRUE(eventually([&] { return model.sizes().size() == 3; }));
    for (const auto& file : *sandbox.files) {
        EXPECT_EQ(model.sizes().at(file.path()), static_cast<std::int64_t>(file.path().size()));
        // The cache holds nothing for the file, so the size above can only have come from the
        // measurement itself.
        EXPECT_FALSE(sandbox.environment.store->cachedSize(file.path(), 1000.0)) << file.path();
    }
}

// The measured sizes go into the plug-in list's export as the model holds them.
TEST(LibraryModel, MeasuredSizesReachTheExport) {
    SampleSandbox sandbox(10);
    LibraryModel model(sandbox.environment);
    run(model.start());
    // The number of files that get a size. Waiting for all of them makes sure that the bundle
    // picked below has one.
    const auto expected = LibraryModel::sizedFilesOf(*model.inventory()).size();
    ASSERT_TRUE(eventually([&] { return model.sizes().size() == expected; }));
    const auto& bundle = model.inventory()->catalog().brands.front().products.front().bundles.front();
    const auto size = std::to_string(model.sizes().at(bundle.url.path()));

    const auto csv = InventoryExport::csv(*model.inventory(), model.sizes(), true);
    const auto row = csv.find("," + bundle.url.path() + ",");
    ASSERT_NE(row, std::string::npos) << csv;
    // Looks only from the path to the end of its line, so another row's size cannot match. The
    // commas on both sides stop a part of a longer number from counting, as 12 would in 3125.
    EXPECT_NE(csv.substr(row, csv.find("\r\n", row) - row).find("," + size + ","), std::string::npos) << csv;
    const auto xml = InventoryExport::xml(*model.inventory(), model.sizes(), true);
    EXPECT_NE(xml.find("\"" + size + "\""), std::string::npos) << xml;
}

// Every observable field is a property that reads into a variant and names its change signal.
TEST(LibraryModel, ObservableFieldsArePropertiesWithTheirSignals) {
    // No files and no start are needed, since the properties must be readable on a fresh model
    // too.
    FlatSandbox sandbox(0);
    LibraryModel model(sandbox.environment, sandbox.scanner());
    const auto& meta = LibraryModel::staticMetaObject;
    for (const char* name :
         {"inventory", "sizes", "isScanning", "isRunning", "history", "firstScan", "lastScan", "lastResult",
          "helperStatus", "helperError", "issues", "ignoredIssues", "pending", "brandOrder"}) {
        const auto index = meta.indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        const auto property = meta.property(index);
        EXPECT_TRUE(property.read(&model).isValid()) << name;
        // The signal's name must be the property's name followed by "Changed", so `sizes` has to
        // name `sizesChanged`. A property without a change signal gives an empty name and fails
        // here.
        EXPECT_EQ(property.notifySignal().name().toStdString(), std::string(name) + "Changed") << name;
    }
    const auto status = meta.property(meta.indexOfProperty("helperStatus")).read(&model);
    // Asserted before the cast below, which is valid only if the variant holds exactly this type.
    ASSERT_EQ(status.metaType(), QMetaType::fromType<HelperStatus>());
    EXPECT_EQ(*static_cast<const HelperStatus*>(status.constData()), HelperStatus::notInstalled());
}

} // namespace
} // namespace td
