// The folder scan on a generated tree of 5,000 bundles against its floor: a loop that makes only
// the scan's listings and reads (every folder listed, every property list and module information
// file read whole, the first 4096 bytes of every executable) and parses nothing. Then where the
// time goes, and the scan's time per bundle at 500 and at 50,000 bundles. Warm cache throughout.

#include "SampleTreeFixture.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Reports/Report.hpp"
#include "TDCore/Scanning/BundleReader.hpp"
#include "TDCore/Scanning/MachOHeader.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PropertyList.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace td {
namespace {

using bench::SampleTreeFixture;
using fileSystem::EntryType;

constexpr std::size_t floorTreeSize = 5000;

/// What the scan of a tree lists and reads, found once without timing.
struct ScanWork {
    std::vector<std::string> folders;
    std::vector<std::string> propertyLists;
    std::vector<std::string> executables;
    std::vector<std::string> moduleInfos;
    std::vector<BundleRecord> bundles;

    explicit ScanWork(const SampleTreeFixture& tree) {
        for (const auto& root : tree.roots()) {
            for (const FileURL& folder : {root.url, root.unusedURL()}) {
                if (fileSystem::isDirectory(folder.path())) {
                    walk(folder, root.format);
                }
            }
        }
        const ScanResult scan = PluginScanner(tree.roots()).scan();
        bundles = scan.all();
        for (const auto& record : bundles) {
            const FileURL contents = record.url.appending("Contents");
            propertyLists.push_back(contents.appending("Info.plist").path());
            if (record.format == PluginFormat::vst3) {
                moduleInfos.push_back(contents.appending("Resources/moduleinfo.json").path());
            }
            const auto macOS = fileSystem::listDirectory(contents.appending("MacOS").path());
            if (record.hasExecutable && macOS && !macOS->empty()) {
                executables.push_back(contents.appending("MacOS").appending(macOS->front().name).path());
            }
        }
    }

    /// The folders the scanner lists: the roots, their Unused siblings and, outside the Audio Unit
    /// folders, every subfolder that is neither a bundle, hidden, disabled nor a link.
    void walk(const FileURL& folder, PluginFormat format) {
        folders.push_back(folder.path());
        if (!scansSubfolders(format)) {
            return;
        }
        const auto entries = fileSystem::listDirectory(folder.path());
        for (const auto& entry : entries.value_or(std::vector<fileSystem::DirectoryEntry>{})) {
            const bool decidedByName = stemOfPluginFileName(format, entry.name) ||
                                       entry.name.starts_with('.') ||
                                       stemOfDisabledFileName(format, entry.name);
            if (!decidedByName && entry.type == EntryType::directory) {
                walk(folder.appending(entry.name), format);
            }
        }
    }

    std::size_t files() const { return propertyLists.size() + executables.size() + moduleInfos.size(); }
};

const ScanWork& workOf(std::size_t bundles) {
    static std::map<std::size_t, std::unique_ptr<ScanWork>> works;
    auto& work = works[bundles];
    if (!work) {
        work = std::make_unique<ScanWork>(SampleTreeFixture::ofSize(bundles));
    }
    return *work;
}

void listFolders(const ScanWork& work) {
    for (const auto& folder : work.folders) {
        benchmark::DoNotOptimize(fileSystem::listDirectory(folder));
    }
}

void readPropertyLists(const ScanWork& work) {
    for (const auto& path : work.propertyLists) {
        benchmark::DoNotOptimize(fileSystem::readFile(path, BundleReader::maximumFileBytes));
    }
}

void readExecutables(const ScanWork& work) {
    for (const auto& path : work.executables) {
        benchmark::DoNotOptimize(fileSystem::readPrefix(path, MachOHeader::maximumHeaderBytes));
    }
}

void readModuleInfos(const ScanWork& work) {
    for (const auto& path : work.moduleInfos) {
        benchmark::DoNotOptimize(fileSystem::readFile(path, BundleReader::maximumFileBytes));
    }
}

void floorLoop(const ScanWork& work) {
    listFolders(work);
    readPropertyLists(work);
    readExecutables(work);
    readModuleInfos(work);
}

double secondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Scan and floor in one run, alternating, on one tree; reports both and their ratio.
void scanAgainstFloor(benchmark::State& state) {
    const auto& tree = SampleTreeFixture::ofSize(floorTreeSize);
    const ScanWork& work = workOf(floorTreeSize);
    const PluginScanner scanner(tree.roots());
    double scanTotal = 0;
    double floorTotal = 0;
    for (auto _ : state) {
        floorTotal += secondsOf([&] { floorLoop(work); });
        scanTotal += secondsOf([&] { benchmark::DoNotOptimize(scanner.scan()); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["scan_ms"] = scanTotal / iterations * 1e3;
    state.counters["floor_ms"] = floorTotal / iterations * 1e3;
    state.counters["ratio"] = scanTotal / floorTotal;
    state.counters["bundles"] = static_cast<double>(work.bundles.size());
    state.counters["folders"] = static_cast<double>(work.folders.size());
    state.counters["files_read"] = static_cast<double>(work.files());
}
BENCHMARK(scanAgainstFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

/// What `td summary` does (scan, inventory, report) against the same floor, in one run.
void summaryAgainstFloor(benchmark::State& state) {
    const auto& tree = SampleTreeFixture::ofSize(floorTreeSize);
    const ScanWork& work = workOf(floorTreeSize);
    double summaryTotal = 0;
    double floorTotal = 0;
    for (auto _ : state) {
        floorTotal += secondsOf([&] { floorLoop(work); });
        summaryTotal += secondsOf([&] {
            const Inventory inventory = Inventory::build(tree.roots());
            benchmark::DoNotOptimize(
                Report::summary(inventory.scan(), inventory.catalog(), inventory.issues()));
        });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["summary_ms"] = summaryTotal / iterations * 1e3;
    state.counters["floor_ms"] = floorTotal / iterations * 1e3;
    state.counters["ratio"] = summaryTotal / floorTotal;
}
BENCHMARK(summaryAgainstFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

// Where the time goes, on the same tree: the floor's parts, then the scan's own work on bytes
// already in memory.

/// Runs `work` once per iteration and reports its mean time per item in microseconds.
template <class Work>
void timePerItem(benchmark::State& state, std::size_t items, const char* counter, Work work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters[counter] =
        seconds * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(items));
    state.counters["items"] = static_cast<double>(items);
}

void floorListing(benchmark::State& state) {
    const ScanWork& work = workOf(floorTreeSize);
    timePerItem(state, work.folders.size(), "us_per_folder", [&] { listFolders(work); });
}
BENCHMARK(floorListing)->Unit(benchmark::kMillisecond);

void floorPropertyListReads(benchmark::State& state) {
    const ScanWork& work = workOf(floorTreeSize);
    timePerItem(state, work.propertyLists.size(), "us_per_file", [&] { readPropertyLists(work); });
}
BENCHMARK(floorPropertyListReads)->Unit(benchmark::kMillisecond);

void floorExecutableReads(benchmark::State& state) {
    const ScanWork& work = workOf(floorTreeSize);
    timePerItem(state, work.executables.size(), "us_per_file", [&] { readExecutables(work); });
}
BENCHMARK(floorExecutableReads)->Unit(benchmark::kMillisecond);

void floorModuleInfoReads(benchmark::State& state) {
    const ScanWork& work = workOf(floorTreeSize);
    timePerItem(state, work.moduleInfos.size(), "us_per_file", [&] { readModuleInfos(work); });
}
BENCHMARK(floorModuleInfoReads)->Unit(benchmark::kMillisecond);

std::vector<std::string> contentsOf(const std::vector<std::string>& paths, std::size_t limit) {
    std::vector<std::string> out;
    for (const auto& path : paths) {
        if (auto bytes = limit == 0 ? fileSystem::readFile(path, BundleReader::maximumFileBytes)
                                    : fileSystem::readPrefix(path, limit)) {
            out.push_back(std::move(*bytes));
        }
    }
    return out;
}

/// Property lists parsed from memory; state.range(0) is 1 for XML and 0 for binary ones.
void propertyListParsing(benchmark::State& state) {
    const bool xml = state.range(0) == 1;
    std::vector<std::string> lists;
    for (auto& bytes : contentsOf(workOf(floorTreeSize).propertyLists, 0)) {
        if (bytes.starts_with("bplist00") != xml) {
            lists.push_back(std::move(bytes));
        }
    }
    timePerItem(state, lists.size(), "us_per_list", [&] {
        for (const auto& bytes : lists) {
            benchmark::DoNotOptimize(propertyList::parse(bytes));
        }
    });
    state.SetLabel(xml ? "XML" : "binary");
}
BENCHMARK(propertyListParsing)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void machOHeaders(benchmark::State& state) {
    const auto headers = contentsOf(workOf(floorTreeSize).executables, MachOHeader::maximumHeaderBytes);
    timePerItem(state, headers.size(), "us_per_header", [&] {
        for (const auto& bytes : headers) {
            benchmark::DoNotOptimize(MachOHeader::architectures(bytes));
        }
    });
}
BENCHMARK(machOHeaders)->Unit(benchmark::kMillisecond);

void moduleInfoSearch(benchmark::State& state) {
    const auto texts = contentsOf(workOf(floorTreeSize).moduleInfos, 0);
    timePerItem(state, texts.size(), "us_per_file", [&] {
        for (const auto& text : texts) {
            benchmark::DoNotOptimize(BundleReader::vst3ClassIDsInText(text));
        }
    });
}
BENCHMARK(moduleInfoSearch)->Unit(benchmark::kMillisecond);

/// The bundle reader alone (reads and parsing, no listing), per bundle.
void bundleReading(benchmark::State& state) {
    const ScanWork& work = workOf(floorTreeSize);
    timePerItem(state, work.bundles.size(), "us_per_bundle", [&] {
        for (const auto& record : work.bundles) {
            benchmark::DoNotOptimize(
                BundleReader::read(record.url, record.format, record.scope, record.fileStem));
        }
    });
}
BENCHMARK(bundleReading)->Unit(benchmark::kMillisecond);

/// The whole scan per bundle at 500 and at 50,000 bundles: it should stay flat.
void scanPerBundle(benchmark::State& state) {
    const auto bundles = static_cast<std::size_t>(state.range(0));
    const auto& tree = SampleTreeFixture::ofSize(bundles);
    const PluginScanner scanner(tree.roots());
    benchmark::DoNotOptimize(scanner.scan()); // warms the cache
    timePerItem(state, tree.manifest().bundleCount(), "us_per_bundle",
                [&] { benchmark::DoNotOptimize(scanner.scan()); });
}
BENCHMARK(scanPerBundle)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace td

BENCHMARK_MAIN();
