// The library model's start-up on a generated tree of 5,000 bundles: the time until the first
// inventory is in the model, beside the command-line summary of the same tree as its floor, and
// the time until every size is in, with the size cache empty and full.
#include "SampleTreeFixture.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDCore/Reports/CommandLineTool.hpp"
#include "TDCore/Scanning/BundleSizer.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace td {
namespace {

constexpr std::size_t bundles = 5000;

const bench::SampleTreeFixture& tree() {
    return bench::SampleTreeFixture::ofSize(bundles);
}

const AppEnvironment& environment() {
    // Built once on first use, so the models of all the benchmarks share one database and what one
    // run stores there is still present for the next.
    static const AppEnvironment shared = AppEnvironment::sandbox(tree().manifest().home.parent());
    return shared;
}

void emptySizeCache() {
    sqlite3* raw = nullptr;
    sqlite3_open(environment().feedCache.parent().appending("library.sqlite").path().c_str(), &raw);
    // Closes the connection on return, before the caller starts a model on the same database.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, sqlite3_close);
    sqlite3_exec(database.get(), "DELETE FROM sizes;", nullptr, nullptr, nullptr);
}

/// Runs the event loop until `done` holds, checking at every change of `signal`.
template <class Signal, class Done>
void waitFor(LibraryModel& model, Signal signal, Done done) {
    QEventLoop loop;
    // With the loop as context object, the connection cannot outlive the loop that the lambda
    // refers to.
    const auto connection = QObject::connect(&model, signal, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    // Checked after connecting and before blocking: if the condition already holds, its signal may
    // have passed and exec() could wait forever.
    if (!done()) {
        loop.exec();
    }
    QObject::disconnect(connection);
}

void BM_SummaryFloor(benchmark::State& state) {
    const auto roots = tree().roots();
    CommandLineTool::Context context;
    // A constant zero keeps the measuring of bundle sizes out of the floor.
    context.allocatedSize = [](const FileURL&) { return std::int64_t{0}; };
    for (auto _ : state) {
        auto output = CommandLineTool::run(
            {"summary"}, [&] { return Inventory::build(roots); }, context);
        benchmark::DoNotOptimize(output);
    }
}

void BM_StartToFirstInventory(benchmark::State& state) {
    for (auto _ : state) {
        LibraryModel model(environment());
        auto starting = model.start();
        waitFor(model, &LibraryModel::inventoryChanged, [&] { return model.inventory() != nullptr; });
        state.PauseTiming();
        // The rest of the start-up is awaited off the clock, so the model is not destroyed while
        // its start is still running.
        QCoro::waitFor(std::move(starting));
        state.ResumeTiming();
    }
}

void allSizes(benchmark::State& state, bool cold) {
    std::size_t expected = 0;
    {
        // An untimed first start finds how many sizes to wait for. Files without a readable
        // modification time are left out: of 10 files with one such, 9 are expected.
        LibraryModel model(environment());
        QCoro::waitFor(model.start());
        for (const auto& url : LibraryModel::sizedFilesOf(*model.inventory())) {
            expected += BundleSizer::modificationTime(url) ? 1 : 0;
        }
    }
    for (auto _ : state) {
        // The previous iteration's model is already gone here. The warm variant skips this and
        // finds the sizes that earlier runs stored.
        if (cold) {
            state.PauseTiming();
            emptySizeCache();
            state.ResumeTiming();
        }
        LibraryModel model(environment());
        auto starting = model.start();
        // The test is for equality, so a count that is off by one would leave the loop waiting.
        waitFor(model, &LibraryModel::sizesChanged, [&] { return model.sizes().size() == expected; });
        QCoro::waitFor(std::move(starting));
    }
    state.counters["files"] = static_cast<double>(expected);
}

void BM_StartToAllSizesCold(benchmark::State& state) {
    allSizes(state, true);
}
void BM_StartToAllSizesWarm(benchmark::State& state) {
    allSizes(state, false);
}

// Wall time is reported, since a thread waiting in an event loop uses little processor time.
BENCHMARK(BM_SummaryFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstInventory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToAllSizesCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToAllSizesWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace td

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before any benchmark runs an event loop, and outlives them all.
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
