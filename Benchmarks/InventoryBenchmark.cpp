// Building an inventory (catalog, issues, lookups) from in-memory scan results of 2,000 and
// 20,000 bundle records with a realistic mix of vendors, names, formats and states. The time
// per record should stay flat as the scan grows.

#include "TDCore/Inventory.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace td;

struct Vendor {
    std::string_view maker;    // as Audio Unit names write it
    std::string_view bundleID; // reverse-DNS prefix; empty for makers that ship no identifier
};

constexpr std::array<Vendor, 24> vendors{{
    {"FabFilter", "com.fabfilter"},
    {"Waves", "com.WavesAudio"},
    {"Plugin Alliance", "com.brainworx"},
    {"Universal Audio", "com.uaudio"},
    {"Soundtoys", "com.soundtoys"},
    {"Valhalla DSP, LLC", "com.valhalladsp"},
    {"iZotope", "com.izotope"},
    {"Arturia", "com.arturia"},
    {"Native Instruments", "com.native-instruments"},
    {"Tokyo Dawn Labs", "com.tokyodawn"},
    {"Eventide", "com.eventide"},
    {"Softube", "com.softube"},
    {"Baby Audio", "com.babyaudio"},
    {"Kilohearts", "se.kilohearts"},
    {"u-he", "com.u-he"},
    {"Xfer Records", "com.xferrecords"},
    {"Acustica Audio", "com.acustica"},
    {"Sonnox Ltd.", "co.uk.sonnox"},
    {"DMG Audio", "com.dmgaudio"},
    {"Airwindows", "com.airwindows"},
    {"Über Klang GmbH", "de.überklang"},
    {"Template Maker", "com.yourcompany"},
    {"Indie Dev", "com.juce"},
    {"Nameless", ""},
}};

constexpr std::array<std::string_view, 40> firstWords{
    "Pro",   "Saturn", "Vintage", "Echo",  "Deep",  "Crystal", "Tape",    "Tube",   "Space",  "Micro",
    "Mega",  "Glass",  "Analog",  "Vocal", "Drum",  "Bass",    "Shimmer", "Ozone",  "Neo",    "Retro",
    "Silk",  "Iron",   "Velvet",  "Prism", "Nova",  "Atlas",   "Ember",   "Frost",  "Lumen",  "Orbit",
    "Pulse", "Quartz", "Raven",   "Solar", "Titan", "Umbra",   "Vortex",  "Wraith", "Zenith", "Cobalt"};
constexpr std::array<std::string_view, 30> secondWords{
    "Q",    "Comp",    "Verb",    "Delay",     "Limiter", "Synth",   "Chorus",  "Phaser",
    "Gate", "EQ",      "Filter",  "Drive",     "Shaper",  "Pad",     "Strings", "Keys",
    "Clip", "Imager",  "Reverb",  "Lead",      "Flanger", "Tremolo", "Vocoder", "Sampler",
    "Bus",  "Channel", "Exciter", "Maximizer", "Tuner",   "Looper"};
constexpr std::array<std::string_view, 8> editions{"", "", "", "", " 2", " 3", " MkII", " Studio"};
constexpr std::array<std::string_view, 6> variants{"", "", "", " (Mono)", " (Stereo)", " x64"};

struct FormatPlace {
    PluginFormat format;
    std::string_view folder;
    std::string_view extension;
};
constexpr std::array<FormatPlace, 5> places{{{PluginFormat::au, "Components", "component"},
                                             {PluginFormat::vst, "VST", "vst"},
                                             {PluginFormat::vst3, "VST3", "vst3"},
                                             {PluginFormat::aax, "AAX", "aaxplugin"},
                                             {PluginFormat::clap, "CLAP", "clap"}}};

class ScanMaker {
public:
    explicit ScanMaker(std::size_t records) : target_(records) {}

    ScanResult make() {
        ScanResult scan;
        for (std::size_t product = 0; count(scan) < target_; ++product) {
            addProduct(scan, product);
        }
        return scan;
    }

private:
    static std::size_t count(const ScanResult& scan) {
        return scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size();
    }

    std::size_t pick(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

    void addProduct(ScanResult& scan, std::size_t index) {
        const Vendor& vendor = vendors[index % vendors.size()];
        const std::size_t serial = index / vendors.size();
        std::string name(firstWords[serial % firstWords.size()]);
        name.append(" ").append(secondWords[(serial / firstWords.size()) % secondWords.size()]);
        name.append(editions[(serial / (firstWords.size() * secondWords.size())) % editions.size()]);
        if (const std::size_t round = serial / (firstWords.size() * secondWords.size() * editions.size());
            round > 0) {
            name.append(" ").append(std::to_string(round + 3));
        }
        const std::string version =
            std::to_string(1 + pick(5)) + "." + std::to_string(pick(12)) + "." + std::to_string(pick(30));
        const bool user = pick(4) == 0;
        const std::string base = user ? "/Users/bench/Library/Audio/Plug-Ins/" : "/Library/Audio/Plug-Ins/";
        for (const auto& place : places) {
            if (pick(10) < 3 && place.format != PluginFormat::vst3) {
                continue;
            }
            const int roll = static_cast<int>(pick(100));
            const BundleState state = roll < 6   ? BundleState::unused
                                      : roll < 9 ? BundleState::legacyDisabled
                                                 : BundleState::active;
            std::string folder =
                base + std::string(place.folder) + (state == BundleState::unused ? " (Unused)" : "");
            if (place.format != PluginFormat::au && pick(3) == 0) {
                folder.append("/").append(vendor.maker);
            }
            const std::string stem = name + std::string(variants[pick(variants.size())]);
            BundleRecord record;
            record.url = FileURL(folder + "/" + stem + "." + std::string(place.extension) +
                                 (state == BundleState::legacyDisabled ? ".disabled" : ""));
            record.format = place.format;
            record.scope = user ? RootScope::user : RootScope::system;
            record.fileStem = stem;
            if (!vendor.bundleID.empty()) {
                record.bundleID = std::string(vendor.bundleID) + "." + name;
            }
            record.rawVersion = pick(20) == 0 ? std::string("beta") : version;
            record.architectures = pick(8) == 0 ? ArchSet{Arch::x86_64} : ArchSet{Arch::arm64, Arch::x86_64};
            record.hasInfoPlist = pick(50) != 0;
            record.hasExecutable = true;
            record.state = state;
            if (place.format == PluginFormat::au) {
                record.auNames = {std::string(vendor.maker) + ": " + name};
                // Subtype codes are unique per product, but now and then two makers pick the same one.
                const std::size_t code = pick(200) == 0 ? index / 2 : index;
                record.auComponents = {
                    {"aufx", classID(code).substr(28), std::string(vendor.maker.substr(0, 4))}};
            }
            if (place.format == PluginFormat::vst3) {
                record.vst3ClassIDs = {classID(index)};
            }
            auto& list = state == BundleState::active           ? scan.plugins
                         : state == BundleState::legacyDisabled ? scan.legacyDisabled
                                                                : scan.unused;
            list.push_back(record);
            if (state == BundleState::active && pick(25) == 0) {
                record.url = FileURL(base + std::string(place.folder) + "/Old/" + stem + "." +
                                     std::string(place.extension));
                scan.plugins.push_back(record);
            }
            if (pick(6) == 0) {
                const bool isUnused = state == BundleState::unused;
                auto& data = isUnused ? scan.unusedDataItems : scan.dataItems;
                data.push_back({FileURL(folder + "/" + name + " Presets"), place.format, record.scope, true,
                                isUnused ? BundleState::unused : BundleState::active});
            }
        }
        if (pick(10) == 0) {
            scan.dataItems.push_back({FileURL(base + "VST3/" + name + " Leftovers"), PluginFormat::vst3,
                                      user ? RootScope::user : RootScope::system, true, BundleState::active});
        }
    }

    static std::string classID(std::size_t index) {
        static constexpr std::string_view hex = "0123456789ABCDEF";
        std::string id(32, '0');
        std::uint64_t value = index * 0x9E3779B97F4A7C15ULL;
        for (std::size_t i = 0; i < 16; ++i, value >>= 4U) {
            id[31 - i] = hex[value & 0xFU];
        }
        return id;
    }

    std::size_t target_;
    std::mt19937_64 random_{20240611};
};

void buildInventory(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const ScanResult scan = ScanMaker(records).make();
    const auto roots = PluginRoot::standard(FileURL("/Users/bench"), FileURL("/"));
    const text::LocalizedStandardOrder order("en_US");
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ScanResult> copy = scan;
        state.ResumeTiming();
        std::optional<Inventory> inventory = Inventory::build(roots, std::move(*copy), order);
        benchmark::DoNotOptimize(inventory->issues().size());
        state.PauseTiming();
        inventory.reset();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["perRecord"] =
        benchmark::Counter(static_cast<double>(records),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(buildInventory)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
