#pragma once
// Small plug-in bundles for the tests of the reader, the scanner and the sizes: property lists,
// Mach-O headers and module information files laid out in a temporary folder.

#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/PropertyList.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace td::testing {

inline void appendLittleEndian(std::string& out, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8U * i)) & 0xFFU));
    }
}

inline void appendBigEndian(std::string& out, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8U * (3 - i))) & 0xFFU));
    }
}

inline constexpr std::uint32_t cpuI386 = 7;
inline constexpr std::uint32_t cpuX86_64 = 0x01000007;
inline constexpr std::uint32_t cpuARM64 = 0x0100000C;
inline constexpr std::uint32_t cpuPowerPC = 18;

/// A thin little-endian Mach-O header (64-bit magic unless `is32Bit`), padded to `size` bytes.
inline std::string thinMachO(std::uint32_t cpuType, bool is32Bit = false, std::size_t size = 64) {
    std::string out = is32Bit ? std::string("\xCE\xFA\xED\xFE", 4) : std::string("\xCF\xFA\xED\xFE", 4);
    appendLittleEndian(out, cpuType);
    out.resize(std::max(size, out.size()), '\0');
    return out;
}

/// A universal header with one entry per CPU type (20-byte entries, or 32-byte ones when `wide`).
inline std::string universalMachO(std::initializer_list<std::uint32_t> cpuTypes, bool wide = false) {
    std::string out;
    appendBigEndian(out, wide ? 0xCAFEBABF : 0xCAFEBABE);
    appendBigEndian(out, static_cast<std::uint32_t>(cpuTypes.size()));
    for (const std::uint32_t cpuType : cpuTypes) {
        std::string entry;
        appendBigEndian(entry, cpuType);
        appendBigEndian(entry, 3); // subtype: ignored
        entry.resize(wide ? 32 : 20, '\x01');
        out += entry;
    }
    out.resize(std::max<std::size_t>(out.size(), 512), '\0');
    return out;
}

inline PlistDictionary infoDictionary(std::string_view executable, std::string_view identifier,
                                      std::string_view version) {
    return PlistDictionary{
        {"CFBundleExecutable", std::string(executable)},
        {"CFBundleIdentifier", std::string(identifier)},
        {"CFBundleShortVersionString", std::string(version)},
        {"CFBundlePackageType", "BNDL"},
    };
}

inline PlistValue audioComponent(std::string_view type, std::string_view subtype,
                                 std::string_view manufacturer, std::string_view name) {
    return PlistValue(PlistDictionary{{"type", std::string(type)},
                                      {"subtype", std::string(subtype)},
                                      {"manufacturer", std::string(manufacturer)},
                                      {"name", std::string(name)}});
}

inline std::string moduleInfo(std::initializer_list<std::string_view> classIDs) {
    std::string out = "{\n  \"Name\": \"Fixture\",\n  \"Classes\": [\n";
    for (const auto classID : classIDs) {
        out += "    {\"CID\": \"" + std::string(classID) + "\", \"Category\": \"Audio Module Class\"},\n";
    }
    return out + "  ]\n}\n";
}

/// Writes a bundle folder at `relative`: "Contents/Info.plist" (when `plist` is not empty),
/// "Contents/MacOS/<executable>" (when `executable` is not empty) and, when given,
/// "Contents/Resources/moduleinfo.json". Returns the bundle's URL.
inline FileURL writeBundle(const TemporaryFolder& folder, std::string_view relative, std::string_view plist,
                           std::string_view executableName = {}, std::string_view executable = {},
                           std::string_view classIDFile = {}) {
    const std::string base(relative);
    folder.makeFolder(base + "/Contents");
    if (!plist.empty()) {
        folder.writeFile(base + "/Contents/Info.plist", plist);
    }
    if (!executableName.empty()) {
        folder.writeFile(base + "/Contents/MacOS/" + std::string(executableName), executable);
    }
    if (!classIDFile.empty()) {
        folder.writeFile(base + "/Contents/Resources/moduleinfo.json", classIDFile);
    }
    return folder / relative;
}

/// A plug-in bundle that the reader accepts: an XML property list and an arm64 executable.
inline FileURL writePlugin(const TemporaryFolder& folder, std::string_view relative,
                           std::string_view identifier = "com.fixture.plugin") {
    return writeBundle(folder, relative,
                       propertyList::toXML(PlistValue(infoDictionary("Plugin", identifier, "1.0"))), "Plugin",
                       thinMachO(cpuARM64));
}

} // namespace td::testing
