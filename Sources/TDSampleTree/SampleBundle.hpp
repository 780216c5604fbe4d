#pragma once
// One bundle of the sample plug-in tree as it will be laid out: its property list, executable
// header, module information and the ways in which it may be broken on purpose.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace td {

/// How a sample bundle is laid out; all but `complete` make it no plug-in.
enum class SampleBundleShape {
    complete,
    /// A file, not a folder, named like a bundle.
    plainFile,
    /// The metadata file a foreign file system leaves beside a copied bundle ("._Name.vst3").
    appleDouble,
    noInfoPlist,
    /// A property list without "CFBundleExecutable".
    noExecutableKey,
    /// The executable that the property list names is missing.
    missingExecutable,
    /// A property list cut off in the middle.
    truncatedInfoPlist,
};

struct SampleBundle {
    FileURL url;
    PluginFormat format = PluginFormat::vst3;
    SampleBundleShape shape = SampleBundleShape::complete;
    std::string vendorName;
    std::string productName;
    std::string bundleID;
    std::string version;
    std::string build;
    /// CPU types of the executable: one gives a thin header, more a universal one.
    std::vector<std::uint32_t> cpuTypes;
    /// A universal header with 64-bit entries.
    bool wideUniversal = false;
    bool binaryInfoPlist = false;
    std::vector<AUComponentID> auComponents;
    std::vector<std::string> auNames;
    /// Class identifiers of the module information file; none means no such file.
    std::vector<std::string> vst3ClassIDs;
    std::vector<std::string> vst3Categories;
    /// Size of the executable in bytes (at least its header).
    std::size_t executableSize = 4096;

    /// Writes the bundle; throws `std::runtime_error` when a file cannot be made.
    void write() const;
};

/// The header bytes of an executable for the CPU types (Mach-O thin or universal).
std::string sampleExecutable(const std::vector<std::uint32_t>& cpuTypes, bool wideUniversal,
                             std::size_t size);

} // namespace td
