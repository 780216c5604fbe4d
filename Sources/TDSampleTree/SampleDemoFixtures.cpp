/*
 * Turns a constant table of named products into one plug-in bundle for each product and format.
 * make walks the table in order, asks rootOf for the index of the folder that fits a format and
 * has bundleOf describe the bundle inside that folder. Nothing is random and nothing is kept
 * between calls, so the roots and the Intel-only switch alone decide the result. The bundles are
 * only descriptions in memory; the caller has to register them and write them to disk.
 */
#include "TDSampleTree/SampleDemoFixtures.hpp"

#include "TDCore/Records/EnumSet.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace td {
namespace {

// Mach-O CPU types: the 64-bit flag 0x01000000 combined with the family number, 7 for x86 and 12
// for ARM.
constexpr std::uint32_t cpuX86_64 = 0x01000007;
constexpr std::uint32_t cpuARM64 = 0x0100000C;

using Formats = EnumSet<PluginFormat>;
constexpr PluginFormat au = PluginFormat::au;
constexpr PluginFormat vst = PluginFormat::vst;
constexpr PluginFormat vst3 = PluginFormat::vst3;
constexpr PluginFormat aax = PluginFormat::aax;
constexpr PluginFormat clap = PluginFormat::clap;

/// One product of the fixtures with the same identifier and version in each of its formats.
struct FixtureProduct {
    /// The maker part of its Audio Unit names and the vendor of its VST3 module information.
    std::string_view maker;
    /// The Audio Unit manufacturer code; an upper-case letter after the first keeps it apart from
    /// the generated vendors' codes.
    std::string_view manufacturer;
    // Becomes the bundle identifier in every format and also feeds the VST3 class identifiers, so
    // changing it changes those as well.
    std::string_view identifier;
    // The file name without its extension. It can differ from the product name: "FabFilter Pro-Q
    // 3" is the file stem of the product "Pro-Q 3".
    std::string_view fileStem;
    /// The bundle name and the product part of its Audio Unit name.
    std::string_view name;
    // Reaches only the Audio Unit component. A row without au, such as "Pro-Q 3", still has one,
    // but no bundle shows it.
    std::string_view subtype;
    // The second VST3 category, after "Fx"; bundles of other formats do not use it.
    std::string_view category;
    std::string_view version;
    // Each member makes one bundle, so a row with an empty set would make none.
    Formats formats;
    RootScope scope = RootScope::system;
    // Rows that leave this out get code for both arm64 and x86_64.
    bool intelOnly = false;
};

constexpr auto inSystem = RootScope::system;
constexpr auto inHome = RootScope::user;

// The vendor keys come from the identifiers ("aomfactory" and "valhalla" are aliases); the
// Brainworx files join Plugin Alliance because their Audio Unit names say so.
constexpr std::array<FixtureProduct, 24> products{{
    {"FabFilter",
     "FabF",
     "com.fabfilter.Pro-Q.3",
     "FabFilter Pro-Q 3",
     "Pro-Q 3",
     "FPQ3",
     "EQ",
     "3.21",
     {vst3},
     inHome},
    {"FabFilter",
     "FabF",
     "com.fabfilter.Pro-Q.AU.4",
     "FabFilter Pro-Q 4",
     "Pro-Q 4",
     "FPQ4",
     "EQ",
     "4.01",
     {au},
     inSystem},
    {"FabFilter",
     "FabF",
     "com.fabfilter.Pro-C.2",
     "FabFilter Pro-C 2",
     "Pro-C 2",
     "FPC2",
     "Dynamics",
     "2.19",
     {au, vst3, aax, clap},
     inSystem},
    {"FabFilter",
     "FabF",
     "com.fabfilter.Pro-L.2",
     "FabFilter Pro-L 2",
     "Pro-L 2",
     "FPL2",
     "Dynamics",
     "2.23",
     {au, vst3, aax},
     inSystem},
    {"FabFilter",
     "FabF",
     "com.fabfilter.Saturn.2",
     "FabFilter Saturn 2",
     "Saturn 2",
     "FSa2",
     "Distortion",
     "2.07",
     {au, vst3},
     inHome},
    {"Plugin Alliance",
     "PlAl",
     "com.brainworx.bx_digitalV3",
     "bx_digital V3",
     "bx_digital V3",
     "BxD3",
     "EQ",
     "3.12.0",
     {au, vst3, aax},
     inSystem},
    {"Plugin Alliance",
     "PlAl",
     "com.brainworx.bx_consoleSSL4000E",
     "bx_console SSL 4000 E",
     "bx_console SSL 4000 E",
     "BxSE",
     "Mastering",
     "1.9.1",
     {au, vst3, aax},
     inSystem},
    {"Plugin Alliance",
     "PlAl",
     "com.brainworx.bx_limiterTruePeak",
     "bx_limiter True Peak",
     "bx_limiter True Peak",
     "BxLT",
     "Dynamics",
     "1.6.0",
     {au, vst3},
     inSystem},
    {"Plugin Alliance",
     "PlAl",
     "com.plugin-alliance.SPLVitalizerMK2T",
     "SPL Vitalizer MK2-T",
     "SPL Vitalizer MK2-T",
     "SpVi",
     "Mastering",
     "1.3.2",
     {au, vst3, aax},
     inSystem},
    {"Plugin Alliance",
     "PlAl",
     "com.plugin-alliance.ShadowHillsMasteringCompressor",
     "Shadow Hills Mastering Compressor",
     "Shadow Hills Mastering Compressor",
     "ShMC",
     "Dynamics",
     "1.8.4",
     {au, vst3, aax},
     inSystem},
    {"Plugin Alliance",
     "PlAl",
     "com.plugin-alliance.MaagEQ4",
     "Maag EQ4",
     "Maag EQ4",
     "MaE4",
     "EQ",
     "2.4.0",
     {au, vst3},
     inSystem},
    {"Plugin Alliance",
     "PlAl",
     "com.plugin-alliance.BlackBoxHG2",
     "Black Box Analog Design HG-2",
     "Black Box Analog Design HG-2",
     "BbH2",
     "Distortion",
     "2.2.1",
     {au, vst3},
     inHome},
    {"oeksound",
     "OekS",
     "com.oeksound.soothe2",
     "soothe2",
     "soothe2",
     "Soo2",
     "Dynamics",
     "1.4.1",
     {au, vst3, aax},
     inSystem},
    {"oeksound",
     "OekS",
     "com.oeksound.spiff",
     "spiff",
     "spiff",
     "Spif",
     "Dynamics",
     "1.2.0",
     {au, vst3},
     inSystem},
    {"oeksound", "OekS", "com.oeksound.bloom", "bloom", "bloom", "Blom", "EQ", "1.0.3", {vst3, clap}, inHome},
    {"AOM",
     "AOMf",
     "com.aomfactory.InvisibleLimiterG2",
     "Invisible Limiter G2",
     "Invisible Limiter G2",
     "AIL2",
     "Mastering",
     "2.12.1",
     {au, vst3, aax},
     inSystem},
    {"AOM",
     "AOMf",
     "com.aomfactory.StereoImagerD",
     "Stereo Imager D",
     "Stereo Imager D",
     "ASiD",
     "Spatial",
     "1.6.3",
     {au, vst3},
     inSystem},
    {"Valhalla DSP",
     "VaLa",
     "com.valhalladsp.ValhallaVintageVerb",
     "ValhallaVintageVerb",
     "ValhallaVintageVerb",
     "VVV4",
     "Reverb",
     "4.0.5",
     {au, vst3, aax, clap},
     inSystem},
    {"Valhalla DSP",
     "VaLa",
     "com.valhalladsp.ValhallaRoom",
     "ValhallaRoom",
     "ValhallaRoom",
     "VRoo",
     "Reverb",
     "2.0.1",
     {au, vst3, aax},
     inSystem},
    {"Valhalla DSP",
     "VaLa",
     "com.valhalladsp.ValhallaSupermassive",
     "ValhallaSupermassive",
     "ValhallaSupermassive",
     "VSup",
     "Reverb",
     "5.0.0",
     {au, vst3, clap},
     inHome},
    {"Valhalla DSP",
     "VaLa",
     "com.valhalladsp.ValhallaDelay",
     "ValhallaDelay",
     "ValhallaDelay",
     "VDel",
     "Delay",
     "3.0.2",
     {au, vst3},
     inSystem},
    // Old builds that never got arm64 code.
    {"Valhalla DSP",
     "VaLa",
     "com.valhalladsp.ValhallaFreqEcho",
     "ValhallaFreqEcho",
     "ValhallaFreqEcho",
     "VFrE",
     "Delay",
     "1.2.0",
     {au, vst},
     inSystem,
     true},
    {"AOM",
     "AOMf",
     "com.aomfactory.TotalBassManagerEX",
     "Total Bass Manager EX",
     "Total Bass Manager EX",
     "ATbm",
     "Spatial",
     "1.0.9",
     {vst},
     inHome,
     true},
    {"oeksound",
     "OekS",
     "com.oeksound.soothe",
     "soothe",
     "soothe",
     "Soo1",
     "Dynamics",
     "1.3.5",
     {au},
     inSystem,
     true},
}};

// Takes the first root of the format in the wanted scope. The scope is ignored for AAX, so an AAX
// bundle finds its folder whatever scope its row names. A missing folder is an error in the roots
// passed in, not a bundle to skip, hence the exception.
std::size_t rootOf(const std::vector<PluginRoot>& roots, PluginFormat format, RootScope scope) {
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].format == format && (roots[i].scope == scope || format == PluginFormat::aax)) {
            return i;
        }
    }
    throw std::logic_error("demo fixtures: no plug-in folder for a format");
}

/// 32 hexadecimal digits that stand for one text (FNV-1a, twice with different starts).
std::string classID(std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out;
    // The second start is the first with its 32-bit halves swapped. Each start yields 64 bits, or
    // 16 digits, which makes 32 in all.
    for (const std::uint64_t start : {0xCBF29CE484222325ULL, 0x84222325CBF29CE4ULL}) {
        std::uint64_t hash = start;
        for (const char c : text) {
            // FNV-1a mixes the byte in before it multiplies. The cast keeps a char above 127 from
            // being sign-extended into the upper bits, which would make the result depend on
            // whether char is signed. The product wraps at 64 bits, as the hash expects.
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        }
        // Highest four bits first, with shifts 60, 56, down to 0. The counter must be signed, or
        // the test for >= 0 would never end the loop.
        for (int shift = 60; shift >= 0; shift -= 4) {
            out.push_back(digits[(hash >> shift) & 0xFU]);
        }
    }
    return out;
}

// Fills every field from the row, so two calls with the same arguments give equal bundles. The
// Audio Unit and VST3 parts are added for those formats alone; the other formats get just the
// common fields.
SampleBundle bundleOf(const FixtureProduct& product, PluginFormat format, const FileURL& folder) {
    SampleBundle bundle;
    bundle.url = folder.appending(std::string(product.fileStem) + "." + std::string(bundleExtension(format)));
    bundle.format = format;
    bundle.vendorName = product.maker;
    bundle.productName = product.name;
    bundle.bundleID = product.identifier;
    bundle.version = product.version;
    bundle.build = product.version;
    bundle.cpuTypes = product.intelOnly ? std::vector<std::uint32_t>{cpuX86_64}
                                        : std::vector<std::uint32_t>{cpuARM64, cpuX86_64};
    bundle.executableSize = 8192;
    if (format == PluginFormat::au) {
        // Every fixture is an effect, type "aufx". The component and its name are pushed together;
        // the name has the form "maker: product", as in "FabFilter: Pro-Q 4".
        bundle.auComponents.push_back(
            AUComponentID{"aufx", std::string(product.subtype), std::string(product.manufacturer)});
        bundle.auNames.push_back(std::string(product.maker) + ": " + std::string(product.name));
    }
    if (format == PluginFormat::vst3) {
        const std::string key = std::string(product.identifier);
        // The suffixes give the two classes of one product different identifiers. Neither version
        // nor folder goes into the text, so a new version in the table keeps its class
        // identifiers.
        bundle.vst3ClassIDs = {classID(key + " processor"), classID(key + " controller")};
        bundle.vst3Categories = {"Fx", std::string(product.category)};
    }
    return bundle;
}

} // namespace

namespace SampleDemoFixtures {

// Without the Intel-only rows the table gives 53 bundles from 21 products; with them 57 from 24.
// The order follows the rows and, within a row, the set's members.
std::vector<SampleDemoFixture> make(const std::vector<PluginRoot>& roots, bool withIntelOnly) {
    std::vector<SampleDemoFixture> out;
    for (const auto& product : products) {
        if (product.intelOnly && !withIntelOnly) {
            continue;
        }
        for (const PluginFormat format : product.formats.members()) {
            const std::size_t root = rootOf(roots, format, product.scope);
            // The index is stored beside the bundle because the caller needs to know its root, and
            // the bundle itself only knows its path.
            out.push_back({bundleOf(product, format, roots[root].url), root, product.intelOnly});
        }
    }
    return out;
}

} // namespace SampleDemoFixtures
} // namespace td
