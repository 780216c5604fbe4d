// Building an inventory (catalog, issues, lookups) from in-memory scan results of 2,000 and
// 20,000 bundle records, with the sample tree's names and a realistic mix of vendors (a few with
// many products, most with a few), formats, vendor subfolders, states, data files and issues.
// The time per record should stay flat as the scan grows.

#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/ScanOwners.hpp"
#include "TDCore/Issues/IssueFinder.hpp"
#include "TDSampleTree/SampleNames.hpp"
#include "TDSampleTree/SampleRandom.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace td;

class ScanMaker {
public:
    explicit ScanMaker(std::size_t records) : target_(records) {
        for (std::size_t i = std::clamp<std::size_t>(records / 20, 4, 3000); i > 0; --i) {
            vendors_.push_back({names_.vendor(), random_.percent(30)});
        }
    }

    ScanResult make() {
        ScanResult scan;
        while (scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size() < target_) {
            addProduct(scan);
        }
        return scan;
    }

private:
    struct Vendor {
        SampleVendor vendor;
        bool usesSubfolders = false;
    };

    std::vector<PluginFormat> formats() {
        using F = PluginFormat;
        const std::size_t roll = random_.below(100);
        return roll < 30   ? std::vector<F>{F::au, F::vst3, F::aax}
               : roll < 50 ? std::vector<F>{F::au, F::vst3}
               : roll < 60 ? std::vector<F>{F::au, F::vst, F::vst3, F::aax, F::clap}
               : roll < 70 ? std::vector<F>{F::vst3}
               : roll < 80 ? std::vector<F>{F::au}
               : roll < 90 ? std::vector<F>{F::vst3, F::clap}
                           : std::vector<F>{F::au, F::vst, F::vst3};
    }

    std::string classID() {
        static constexpr std::string_view digits = "0123456789ABCDEF";
        std::string out;
        for (int i = 0; i < 32; ++i) {
            out.push_back(digits[random_.below(16)]);
        }
        return out;
    }

    FileURL folder(PluginFormat format, RootScope scope, const Vendor& vendor, bool unused) const {
        const PluginRoot& root = *std::find_if(roots_.begin(), roots_.end(), [&](const PluginRoot& r) {
            return r.format == format && (r.scope == scope || format == PluginFormat::aax);
        });
        FileURL out = unused ? root.unusedURL() : root.url;
        return vendor.usesSubfolders && scansSubfolders(format) ? out.appending(vendor.vendor.name) : out;
    }

    BundleRecord record(const Vendor& vendor, const SampleProductName& product, PluginFormat format,
                        const FileURL& url, const std::string& version) {
        BundleRecord out;
        out.url = url;
        out.format = format;
        out.fileStem = product.name;
        out.bundleID = "com." + vendor.vendor.slug + "." + ProductNamer::nameKey(product.name);
        out.rawVersion = version;
        out.architectures = random_.percent(2) ? ArchSet{Arch::x86_64} : ArchSet{Arch::arm64, Arch::x86_64};
        out.hasInfoPlist = !random_.percent(1);
        out.hasExecutable = true;
        if (format == PluginFormat::au) {
            out.auComponents = {{"aufx", names_.code(product.name), vendor.vendor.manufacturerCode}};
            out.auNames = {vendor.vendor.name + ": " + product.name};
        }
        if (format == PluginFormat::vst3) {
            out.vst3ClassIDs = {classID(), classID()};
        }
        return out;
    }

    void addProduct(ScanResult& scan) {
        // Vendors are picked unevenly: a few have many products, most a few.
        const Vendor& vendor =
            vendors_[std::min(random_.below(vendors_.size()), random_.below(vendors_.size()))];
        const SampleProductName product = names_.product();
        const RootScope scope = random_.percent(80) ? RootScope::system : RootScope::user;
        const std::string version = std::to_string(random_.between(1, 6)) + "." +
                                    std::to_string(random_.between(0, 12)) + "." +
                                    std::to_string(random_.between(0, 20));
        for (const PluginFormat format : formats()) {
            const std::size_t roll = random_.below(100);
            const bool unused = roll < 3;
            const bool disabled = roll == 3;
            const FileURL place = folder(format, scope, vendor, unused);
            const std::string name = product.name + "." + std::string(bundleExtension(format));
            BundleRecord bundle = record(vendor, product, format,
                                         place.appending(disabled ? name + ".disabled" : name), version);
            if (unused || disabled) {
                bundle.state = unused ? BundleState::unused : BundleState::legacyDisabled;
                (unused ? scan.unused : scan.legacyDisabled).push_back(std::move(bundle));
                continue;
            }
            if (random_.percent(1)) {
                BundleRecord copy = bundle;
                copy.url = folder(format, scope == RootScope::system ? RootScope::user : RootScope::system,
                                  vendor, false)
                               .appending(name);
                copy.rawVersion = "1.0.0";
                scan.plugins.push_back(std::move(copy));
            }
            scan.plugins.push_back(std::move(bundle));
        }
        const BundleRecord& last = scan.plugins.empty() ? scan.unused.back() : scan.plugins.back();
        const FileURL beside = last.url.parent();
        const auto data = [&](std::string name, bool isDirectory) {
            scan.dataItems.push_back({beside.appending(name), last.format, last.scope, isDirectory});
        };
        if (random_.percent(15)) {
            data(product.name + " Presets", true);
        }
        if (random_.percent(5)) {
            data(product.name + ".xml", false);
        }
        if (random_.percent(5)) {
            data(product.name + " Manual.pdf", false);
        }
        if (random_.percent(1)) {
            data(names_.retiredName() + " Library", true);
        }
    }

    std::size_t target_;
    SampleRandom random_{20240611};
    SampleNames names_{random_};
    std::vector<Vendor> vendors_;
    std::vector<PluginRoot> roots_ = PluginRoot::standard(FileURL("/Users/bench"), FileURL("/"));
};

/// The time per record of each iteration over `records` records.
benchmark::Counter perRecord(std::size_t records) {
    return benchmark::Counter(static_cast<double>(records),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Times `work` over a fresh copy of `scan` in each iteration, as a scan just made is met. Making
/// the copy and freeing it and what `work` made of it are not timed.
template <class Work>
void timeOnFreshCopies(benchmark::State& state, const ScanResult& scan, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ScanResult> copy = scan;
        state.ResumeTiming();
        std::optional<decltype(work(*copy))> result;
        result.emplace(work(*copy));
        benchmark::DoNotOptimize(*result);
        state.PauseTiming();
        result.reset(); // it may refer to the copy
        copy.reset();
        state.ResumeTiming();
    }
}

void buildInventory(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const ScanResult scan = ScanMaker(records).make();
    const auto roots = PluginRoot::standard(FileURL("/Users/bench"), FileURL("/"));
    const text::LocalizedStandardOrder order("en_US");
    timeOnFreshCopies(state, scan,
                      [&](ScanResult& copy) { return Inventory::build(roots, std::move(copy), order); });
    state.counters["records"] = static_cast<double>(records);
    state.counters["perRecord"] = perRecord(records);
}

/// The issue finder alone, over the catalog and the owners of data of the same scan.
void findIssues(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const Inventory inventory =
        Inventory::build(PluginRoot::standard(FileURL("/Users/bench"), FileURL("/")),
                         ScanMaker(records).make(), text::LocalizedStandardOrder("en_US"));
    const ScanResult& scan = inventory.scan();
    const DataOwnership::ScanOwners owners(scan, DataOwnership::Index(scan));
    for (auto _ : state) {
        benchmark::DoNotOptimize(IssueFinder::find(scan, inventory.catalog(), owners).size());
    }
    state.counters["perRecord"] = perRecord(records);
}

/// The ownership index over a scan's bundles and the owners of each of its data items: the part of
/// building an inventory that relates data items to bundles.
void ownersOfData(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const ScanResult scan = ScanMaker(records).make();
    timeOnFreshCopies(state, scan, [](const ScanResult& copy) {
        return DataOwnership::ScanOwners(copy, DataOwnership::Index(copy));
    });
    state.counters["perRecord"] = perRecord(records);
}

/// The floor of building an inventory from a fresh scan result: reading every text and field of
/// every record once (here, hashing them), as the inventory's one walk over the bundles must. On
/// the larger scan this first read alone costs more per record, since it comes from memory.
void readScan(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const ScanResult scan = ScanMaker(records).make();
    timeOnFreshCopies(state, scan, [hash = std::hash<std::string_view>()](const ScanResult& copy) {
        std::size_t seed = 0;
        const auto read = [&](std::string_view text) { seed ^= hash(text) + (seed << 6U); };
        for (const auto* list : {&copy.plugins, &copy.legacyDisabled, &copy.unused}) {
            for (const auto& record : *list) {
                read(record.url.path());
                read(record.fileStem);
                read(record.bundleID.value_or(std::string()));
                read(record.rawVersion.value_or(std::string()));
                for (const auto& component : record.auComponents) {
                    read(component.type);
                    read(component.subtype);
                    read(component.manufacturer);
                }
                for (const auto& name : record.auNames) {
                    read(name);
                }
                for (const auto& classID : record.vst3ClassIDs) {
                    read(classID);
                }
                seed += static_cast<std::size_t>(record.format) + record.architectures.contains(Arch::arm64) +
                        record.hasInfoPlist + record.hasExecutable + static_cast<std::size_t>(record.state);
            }
        }
        for (const auto& item : copy.dataItems) {
            read(item.url.path());
        }
        return seed;
    });
    state.counters["perRecord"] = perRecord(records);
}

/// For reference: copying the same scan result, which is linear by construction, shows how much
/// of the growth per record is the memory hierarchy's (the larger scan does not fit the caches).
void copyScan(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const ScanResult scan = ScanMaker(records).make();
    for (auto _ : state) {
        std::optional<ScanResult> copy = scan;
        benchmark::DoNotOptimize(copy->plugins.size());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["perRecord"] = perRecord(records);
}

BENCHMARK(buildInventory)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(findIssues)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ownersOfData)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(readScan)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(copyScan)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
