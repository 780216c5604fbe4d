// Building the update report for an inventory of 500 and of 5,000 plug-in products against a
// version list of 5,000 releases. The time per plug-in at 500 is the floor the time per plug-in at
// 5,000 is held to: the build is meant to stay linear (lookups by key, the catalogue set built
// once per report).

#include "TDApp/Updates/UpdateReport.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

constexpr int releaseCount = 5000;
constexpr int vendorCount = 250;

// Expects text that parses, because the optional result is dereferenced directly.
td::URL url(const std::string& text) {
    return *td::URL::parse(text);
}

// Wraps around the vendor count, so 1, 251 and 501 all give "vendor1"; with 5,000 releases each
// vendor gets 20.
std::string vendorKey(int n) {
    return "vendor" + std::to_string(n % vendorCount);
}

// Does not wrap, which keeps every "vendor|product" key distinct even though vendors repeat.
std::string productKey(int n) {
    return "product" + std::to_string(n);
}

// A fixed moment instead of the clock, so that each run builds the same list.
td::Date checkedAt() {
    using namespace std::chrono;
    return sys_days{year{2026} / 12 / 21} + hours{6};
}

/// Every third release is newer than what is installed, every seventh offers an installer.
td::Feed releaseList() {
    td::Feed feed{1, checkedAt(), {}, {}, {}, {}, {}, {}, {}};
    for (int v = 0; v < vendorCount; ++v) {
        const std::string domain = vendorKey(v) + ".example";
        feed.vendors.emplace(vendorKey(v), td::FeedVendor{"Vendor " + std::to_string(v),
                                                          url("https://www." + domain + "/"),
                                                          {domain},
                                                          std::nullopt,
                                                          td::FeedSource::adapter,
                                                          checkedAt(),
                                                          checkedAt(),
                                                          std::nullopt,
                                                          {"TEAM" + std::to_string(v)},
                                                          {"cdn." + domain}});
    }
    for (int r = 0; r < releaseCount; ++r) {
        const std::string vendor = vendorKey(r);
        const std::string base = "https://www." + vendor + ".example/";
        std::optional<td::FeedInstaller> installer;
        // Independent of the version rule below: release 7 has an installer but the installed
        // version, 3 is newer without an installer, and 21 is both.
        if (r % 7 == 0) {
            // The host matches the "cdn." entry given to the same vendor above. Adding r gives
            // each installer its own size.
            installer =
                td::FeedInstaller{url("https://cdn." + vendor + ".example/" + productKey(r) + ".dmg"),
                                  "Product " + std::to_string(r) + ".dmg", 40'000'000 + r, std::nullopt};
        }
        // Release 4 is "3.2.4", just what inventory() installs for product 4, while release 6 is
        // "3.3" against an installed "3.2.6". Changing either version formula alone changes how
        // many products count as outdated.
        feed.products.emplace(vendor + "|" + productKey(r),
                              td::FeedRelease{r % 3 == 0 ? "3.3" : "3.2." + std::to_string(r % 10),
                                              url(base + "downloads/" + productKey(r)),
                                              url(base + "notes/" + productKey(r)), td::FeedSource::adapter,
                                              checkedAt(), std::move(installer)});
        // The same key as in the products map, so every release is in the catalogue list too.
        feed.catalogProducts.push_back(vendor + "|" + productKey(r));
    }
    return feed;
}

/// `count` products of one active file each, in brands of the list's vendors.
td::Catalog inventory(int count) {
    td::Catalog catalog;
    for (int v = 0; v < vendorCount; ++v) {
        catalog.brands.push_back(td::Brand{vendorKey(v), "Vendor " + std::to_string(v), {}});
    }
    for (int p = 0; p < count; ++p) {
        td::BundleRecord record;
        record.url = td::FileURL("/Library/Audio/Plug-Ins/VST3/" + productKey(p) + ".vst3");
        record.format = td::PluginFormat::vst3;
        record.rawVersion = "3.2." + std::to_string(p % 10);
        record.bundleID = "com." + vendorKey(p) + "." + productKey(p);
        record.fileStem = productKey(p);
        record.hasInfoPlist = record.hasExecutable = true;
        // Brand v was added at index v, so the remainder picks the brand whose key is
        // vendorKey(p): product 251 goes into brand 1. That makes 2 products per brand at 500 and
        // 20 at 5,000.
        catalog.brands[static_cast<std::size_t>(p % vendorCount)].products.push_back(
            td::Product{vendorKey(p) + "|" + productKey(p), vendorKey(p), "Product " + std::to_string(p),
                        std::vector<td::BundleRecord>{record}});
    }
    return catalog;
}

void BuildUpdateReport(benchmark::State& state) {
    // Static, so the list is built once and shared by both sizes and by repeated calls from the
    // benchmark library.
    static const std::optional<td::Feed> feed = releaseList();
    const auto count = static_cast<int>(state.range(0));
    const td::Catalog catalog = inventory(count);
    // Product 1 has a release equal to its installed version, so this higher manual version is the
    // one entry that departs from the list.
    const std::map<std::string, td::ManualVersion> manual{
        {vendorKey(1) + "|" + productKey(1), td::ManualVersion{"4.0", td::timestampFromSeconds(1.8e9)}}};
    // Names exactly the version that release 3 offers, since 3 is a multiple of three.
    const std::map<std::string, std::string> skipped{{vendorKey(3) + "|" + productKey(3), "3.3"}};
    for (auto _ : state) {
        // The report is destroyed at the end of each pass, so freeing it is part of the measured
        // time.
        auto report = td::UpdateReport::build(catalog, {}, feed, manual, skipped);
        benchmark::DoNotOptimize(report);
    }
    // One more build outside the timed loop, just to count. For scale, 167 of the first 500
    // releases are "3.3", and 1,667 of all 5,000.
    const auto available = td::UpdateReport::build(catalog, {}, feed, manual, skipped).available().size();
    state.counters["plugins"] = count;
    state.counters["available"] = static_cast<double>(available);
    // The rate is count times iterations over elapsed time; inverting it gives seconds per
    // plug-in. A 5 ms build of 500 plug-ins would show 10 microseconds.
    state.counters["perPlugin"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

BENCHMARK(BuildUpdateReport)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
