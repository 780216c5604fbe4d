// The suffix rules of product names and vendor slugs on names with a long run of blanks before
// their last letter ("a", n blanks, "c"): the time per byte should stay flat as n grows.

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace td;

std::string blankRun(benchmark::State& state) {
    std::string run(static_cast<std::size_t>(state.range(0)) + 2, ' ');
    run.front() = 'a';
    run.back() = 'c';
    return run;
}

void cleanName(benchmark::State& state) {
    const std::string name = blankRun(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProductNamer::cleanName(name));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * name.size()));
    state.SetComplexityN(state.range(0));
}

void slug(benchmark::State& state) {
    const std::string name = blankRun(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(VendorResolver::slug(name));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * name.size()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(cleanName)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);
BENCHMARK(slug)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
