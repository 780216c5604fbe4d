// The cost of one journalled move: a plan of 1,000 moves to Unused on a generated plug-in tree
// run by the operation runner (intent, policy check, exclusive rename, done), against the floor
// of a minimal loop that makes the same renames with two durable commits each over SQLite's C API
// on the same database schema and settings. The first benchmark runs both in turn in one run and
// reports their ratio, so that the disk's swings touch both alike.

#include "JournalFloor.hpp"
#include "TDApp/Operations/FileSelection.hpp"
#include "TDApp/Operations/OperationPlanner.hpp"
#include "TDApp/Operations/OperationRunner.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Moving/LocalFileMover.hpp"
#include "TDPlatform/Rename.hpp"
#include "TDSampleTree/SampleTree.hpp"
#include "TDStore/Store.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t movesPerPlan = 1000;

// A fresh folder with a sample plug-in tree and room for a database, removed at the end.
class SampleFolder {
public:
    SampleFolder()
        : path_(fs::temp_directory_path() / ("tandrel-bench-" + std::to_string(std::random_device{}()))) {
        td::SampleTree::generate(base(), td::SampleTreeOptions{1400, 7});
        fs::create_directories(trash().path());
    }
    ~SampleFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    td::FileURL base() const { return td::FileURL(path_.string()); }
    td::FileURL trash() const { return base().appending("home/.Trash"); }
    std::string database(const std::string& name) const { return (path_ / name).string(); }
    std::vector<td::PluginRoot> roots() const {
        return td::PluginRoot::standard(base().appending("home"), base().appending("system"));
    }

    /// The first 1,000 moves of a move to Unused of every active plug-in and its data.
    td::OperationPlan plan() const {
        const td::Inventory inventory = td::Inventory::build(roots());
        std::vector<td::FileURL> files;
        for (const td::PluginFormat format : td::allCases<td::PluginFormat>()) {
            const auto some = td::FileSelection::filesOfFormat(format, {td::BundleState::active}, inventory);
            files.insert(files.end(), some.begin(), some.end());
        }
        td::OperationPlan plan = td::OperationPlanner::plan(td::OperationKind::moveToUnused, files,
                                                            td::BatchOrigin::selection(), inventory, trash());
        if (plan.moves.size() < movesPerPlan) {
            throw std::runtime_error("the sample tree gives only " + std::to_string(plan.moves.size()) +
                                     " moves");
        }
        plan.moves.erase(plan.moves.begin() + static_cast<std::ptrdiff_t>(movesPerPlan), plan.moves.end());
        return plan;
    }

private:
    fs::path path_;
};

/// The plan cut into plans of `size` moves each.
std::vector<td::OperationPlan> chunksOf(const td::OperationPlan& plan, std::size_t size) {
    std::vector<td::OperationPlan> out;
    for (std::size_t first = 0; first < plan.moves.size(); first += size) {
        td::OperationPlan chunk = plan;
        chunk.moves.assign(plan.moves.begin() + static_cast<std::ptrdiff_t>(first),
                           plan.moves.begin() +
                               static_cast<std::ptrdiff_t>(std::min(first + size, plan.moves.size())));
        out.push_back(std::move(chunk));
    }
    return out;
}

template <class Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The runner and the floor's loop make the same moves in turn, 100 at a time (their order
// swapped every time), on one tree and one disk, so that the disk's swings touch both alike.
// Reported: milliseconds per 1,000 moves of each, the ratio of the totals, the median of the
// ratios of the turns (one slow stretch of the disk does not move it), and the durable commits
// the store made per move. Each runner's plan of 100 also begins a batch, one commit more per
// 100 moves. With TMPDIR on a memory file system the commits cost no disk time and the ratio
// shows what the runner and the store add in code.
void JournalledMovesAgainstFloor(benchmark::State& state) {
    constexpr std::size_t movesPerTurn = 100;
    const SampleFolder folder;
    const auto chunks = chunksOf(folder.plan(), movesPerTurn);
    auto store = std::make_shared<td::Store>(folder.database("library.sqlite"));
    const td::OperationRunner runner(
        store, std::make_unique<td::LocalFileMover>(td::PathPolicy{folder.roots(), folder.trash(), false}),
        nullptr);
    td::bench::JournalFloor floor(folder.database("floor.sqlite"));
    for (const auto& chunk : chunks) {
        for (const auto& move : chunk.moves) {
            fs::create_directories(move.destination.parent().path());
        }
    }
    int seconds = 0;
    std::int64_t seq = 0;
    double journalTotal = 0;
    double floorTotal = 0;
    double journalTurn = 0;
    double floorTurn = 0;
    std::vector<double> turnRatios;
    std::int64_t journalMoves = 0;
    std::int64_t commits = 0;
    const auto journalled = [&](const td::OperationPlan& chunk) {
        const std::int64_t before = store->commits();
        td::BatchResult result;
        journalTurn = secondsOf([&] { result = runner.run(chunk, td::timestampFromSeconds(++seconds)); });
        journalTotal += journalTurn;
        commits += store->commits() - before - 1; // less the batch's own row
        journalMoves += static_cast<std::int64_t>(chunk.moves.size());
        for (const auto& operation : store->operations(result.batchID)) {
            (void)td::renameExclusive(operation.finalDestination.value_or(operation.destination),
                                      operation.source);
        }
        return result.doneCount == static_cast<int>(chunk.moves.size());
    };
    const auto floorLoop = [&](const td::OperationPlan& chunk) {
        bool allMoved = true;
        floorTurn = secondsOf([&] {
            for (const auto& move : chunk.moves) {
                const std::string& destination = move.destination.path();
                const auto id = floor.intent(++seq, move.source.path(), destination, std::nullopt);
                allMoved = allMoved && !td::renameExclusive(move.source.path(), destination);
                floor.done(id, destination);
            }
        });
        floorTotal += floorTurn;
        for (const auto& move : chunk.moves) {
            (void)td::renameExclusive(move.destination.path(), move.source.path());
        }
        return allMoved;
    };
    bool journalFirst = true;
    for (auto _ : state) {
        for (const auto& chunk : chunks) {
            const bool ok =
                journalFirst ? journalled(chunk) && floorLoop(chunk) : floorLoop(chunk) && journalled(chunk);
            journalFirst = !journalFirst;
            if (!ok) {
                state.SkipWithError("not every move was made");
                return;
            }
            turnRatios.push_back(journalTurn / floorTurn);
        }
    }
    const auto plans = static_cast<double>(journalMoves) / movesPerPlan;
    state.counters["journal_ms"] = journalTotal / plans * 1e3;
    state.counters["floor_ms"] = floorTotal / plans * 1e3;
    state.counters["ratio"] = journalTotal / floorTotal;
    std::nth_element(turnRatios.begin(),
                     turnRatios.begin() + static_cast<std::ptrdiff_t>(turnRatios.size() / 2),
                     turnRatios.end());
    state.counters["median_turn_ratio"] = turnRatios[turnRatios.size() / 2];
    state.counters["commits_per_move"] = static_cast<double>(commits) / static_cast<double>(journalMoves);
}

void JournalledMoves(benchmark::State& state) {
    const SampleFolder folder;
    const td::OperationPlan plan = folder.plan();
    auto store = std::make_shared<td::Store>(folder.database("library.sqlite"));
    const td::OperationRunner runner(
        store, std::make_unique<td::LocalFileMover>(td::PathPolicy{folder.roots(), folder.trash(), false}),
        nullptr);
    int seconds = 0;
    for (auto _ : state) {
        const td::BatchResult result = runner.run(plan, td::timestampFromSeconds(++seconds));
        state.PauseTiming();
        if (result.doneCount != static_cast<int>(movesPerPlan)) {
            state.SkipWithError("not every move was made");
            break;
        }
        // Put the files back without the journal, as the floor does.
        const auto batch = store->batches().front();
        for (const auto& operation : store->operations(batch.id)) {
            (void)td::renameExclusive(*operation.finalDestination, operation.source);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(movesPerPlan));
}

// Per move the same two durable commits as the journal (an intent row before the move, its done
// mark in a transaction after it) with statements compiled once, around `makeMove(folder)`'s move.
template <class MakeMove>
void twoCommitsAround(benchmark::State& state, MakeMove makeMove) {
    const SampleFolder folder;
    const td::OperationPlan plan = folder.plan();
    const auto moveOne = makeMove(folder);
    td::bench::JournalFloor floor(folder.database("floor.sqlite"));
    for (const auto& move : plan.moves) {
        fs::create_directories(move.destination.parent().path());
    }
    std::int64_t seq = 0;
    for (auto _ : state) {
        for (const auto& move : plan.moves) {
            const std::string& destination = move.destination.path();
            const auto id = floor.intent(++seq, move.source.path(), destination, std::nullopt);
            if (moveOne(move)) {
                state.SkipWithError("a rename failed");
                break;
            }
            floor.done(id, destination);
        }
        state.PauseTiming();
        for (const auto& move : plan.moves) {
            (void)td::renameExclusive(move.destination.path(), move.source.path());
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(movesPerPlan));
}

// The floor: one exclusive rename between the two commits.
void RenameAndTwoCommits(benchmark::State& state) {
    twoCommitsAround(state, [](const SampleFolder&) {
        return [](const td::PlannedMove& move) {
            return static_cast<bool>(td::renameExclusive(move.source.path(), move.destination.path()));
        };
    });
}

// The floor with the local mover (policy check, exclusive rename) in place of
// the bare rename: what is left above it is the runner's and the store's own cost.
void MoverAndTwoCommits(benchmark::State& state) {
    twoCommitsAround(state, [](const SampleFolder& folder) {
        return [mover = std::make_shared<const td::LocalFileMover>(
                    td::PathPolicy{folder.roots(), folder.trash(), false})](const td::PlannedMove& move) {
            return mover->move(move.source, move.destination).has_value();
        };
    });
}

} // namespace

BENCHMARK(JournalledMovesAgainstFloor)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();
BENCHMARK(MoverAndTwoCommits)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();
BENCHMARK(JournalledMoves)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();
BENCHMARK(RenameAndTwoCommits)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

BENCHMARK_MAIN();
