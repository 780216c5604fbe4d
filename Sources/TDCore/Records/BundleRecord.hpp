#pragma once
// One plug-in bundle found by a scan, with the Audio Unit component entries of its property list.

#include "TDCore/Records/Arch.hpp"
#include "TDCore/Records/BundleState.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDCore/Records/Version.hpp"
#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

/// One entry of an Audio Unit's component list: the four-character codes as the property list holds them.
struct AUComponentID {
    std::string type;
    std::string subtype;
    std::string manufacturer;

    friend bool operator==(const AUComponentID&, const AUComponentID&) = default;
};

struct BundleRecord {
    FileURL url;
    PluginFormat format = PluginFormat::au;
    RootScope scope = RootScope::user;
    std::string fileStem;
    std::optional<std::string> bundleID;
    std::optional<std::string> rawVersion;
    ArchSet architectures;
    std::vector<AUComponentID> auComponents;
    std::vector<std::string> auNames;
    std::vector<std::string> vst3ClassIDs;
    bool hasInfoPlist = false;
    bool hasExecutable = false;
    BundleState state = BundleState::active;

    /// The record's identity: the path of its URL.
    const std::string& id() const noexcept { return url.path(); }
    std::optional<Version> version() const { return rawVersion ? Version::parse(*rawVersion) : std::nullopt; }
    bool isPlugin() const noexcept { return !fileStem.empty() && hasInfoPlist && hasExecutable; }
    bool isIntelOnly() const noexcept {
        return !architectures.empty() && !architectures.contains(Arch::arm64);
    }

    friend bool operator==(const BundleRecord&, const BundleRecord&) = default;
};

} // namespace td

template <>
struct std::hash<td::AUComponentID> {
    std::size_t operator()(const td::AUComponentID& id) const noexcept {
        const std::hash<std::string> textHash;
        std::size_t seed = textHash(id.type);
        seed ^= textHash(id.subtype) + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
        seed ^= textHash(id.manufacturer) + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
        return seed;
    }
};
