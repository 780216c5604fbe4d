// The cost of journalling one move: an intent row and its "done" mark, each a durable commit,
// through the store and through a minimal loop over SQLite's C API with the same settings.

#include "JournalFloor.hpp"
#include "TDStore/Store.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int pairsPerIteration = 1000;

// A fresh folder for one benchmark's database, removed at the end.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(fs::temp_directory_path() / ("tandrel-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void StoreIntentDonePairs(benchmark::State& state) {
    const ScratchFolder folder;
    td::Store store(folder.file("library.sqlite"));
    const std::string batch = store.beginBatch("moveToUnused", "{}", td::timestampFromSeconds(0));
    std::int64_t seq = 0;
    for (auto _ : state) {
        for (int i = 0; i < pairsPerIteration; ++i, ++seq) {
            const std::string source = "/Library/Audio/Plug-Ins/VST3/Synth " + std::to_string(seq) + ".vst3";
            const std::string destination =
                "/Library/Audio/Plug-Ins/VST3 (Unused)/Synth " + std::to_string(seq) + ".vst3";
            const auto id = store.recordIntent(batch, seq, source, destination, false, 1024, std::nullopt);
            store.markDone(id, destination);
        }
    }
    state.SetItemsProcessed(state.iterations() * pairsPerIteration);
}

// The floor: the same two commits per pair with statements compiled once and no locking.
void CAPIIntentDonePairs(benchmark::State& state) {
    const ScratchFolder folder;
    td::bench::JournalFloor floor(folder.file("floor.sqlite"));
    std::int64_t seq = 0;
    for (auto _ : state) {
        for (int i = 0; i < pairsPerIteration; ++i, ++seq) {
            const std::string source = "/Library/Audio/Plug-Ins/VST3/Synth " + std::to_string(seq) + ".vst3";
            const std::string destination =
                "/Library/Audio/Plug-Ins/VST3 (Unused)/Synth " + std::to_string(seq) + ".vst3";
            floor.done(floor.intent(seq, source, destination, 1024), destination);
        }
    }
    state.SetItemsProcessed(state.iterations() * pairsPerIteration);
}

} // namespace

BENCHMARK(StoreIntentDonePairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CAPIIntentDonePairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
