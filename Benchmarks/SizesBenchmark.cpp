// Allocated sizes and modification times of 10,000 paths of a generated plug-in tree (bundles and
// data items, as the library model measures them for its size cache). Warm cache.

#include "SampleTreeFixture.hpp"
#include "TDCore/Scanning/BundleSizer.hpp"

#include <benchmark/benchmark.h>
#include <chrono>

namespace td {
namespace {

using bench::SampleTreeFixture;

constexpr std::size_t pathCount = 10000;

const std::vector<FileURL>& measuredPaths() {
    static const std::vector<FileURL> paths = [] {
        const auto& manifest = SampleTreeFixture::ofSize(9000).manifest();
        std::vector<FileURL> out;
        for (const auto* list : {&manifest.plugins, &manifest.dataItems, &manifest.legacyDisabled,
                                 &manifest.unused, &manifest.unusedDataItems}) {
            out.insert(out.end(), list->begin(), list->end());
        }
        out.resize(std::min(out.size(), pathCount));
        return out;
    }();
    return paths;
}

/// Measures every path once per iteration; reports the mean time per path in microseconds.
template <class Measure>
void measureAll(benchmark::State& state, Measure measure) {
    const auto& paths = measuredPaths();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& path : paths) {
            benchmark::DoNotOptimize(measure(path));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["paths"] = static_cast<double>(paths.size());
    state.counters["us_per_path"] =
        seconds * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(paths.size()));
}

void allocatedSizes(benchmark::State& state) {
    measureAll(state, [](const FileURL& path) { return BundleSizer::allocatedSize(path); });
    std::int64_t total = 0;
    for (const auto& path : measuredPaths()) {
        total += BundleSizer::allocatedSize(path);
    }
    state.counters["total_MB"] = static_cast<double>(total) / 1e6;
}
BENCHMARK(allocatedSizes)->Unit(benchmark::kMillisecond)->MinTime(2);

void modificationTimes(benchmark::State& state) {
    measureAll(state, [](const FileURL& path) { return BundleSizer::modificationTime(path); });
}
BENCHMARK(modificationTimes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace td

BENCHMARK_MAIN();
