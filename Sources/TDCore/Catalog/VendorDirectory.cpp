/*
 * Looks up a vendor's manager application and web address in two tables fixed at compile time.
 * Both functions scan their table from the top, compare keys exactly and return copies the caller
 * owns, or none for a key without a row. The tables are independent, so a vendor can have a row in
 * one of them, in both or in neither.
 */
#include "TDCore/Catalog/VendorDirectory.hpp"

#include <array>
#include <utility>

namespace td::VendorDirectory {
namespace {

struct ManagerRow {
    std::string_view vendorKey;
    std::string_view name;
    std::string_view bundleID;
};

// Keys are those that remain after aliases are applied, so "wavesaudio" has a row and "waves" does
// not. The array size must match the rows: too small a number does not compile, while too large a
// number leaves blank rows at the end that an empty key would match.
constexpr std::array<ManagerRow, 15> managers{{
    {"wavesaudio", "Waves Central", "com.WavesAudio.central"},
    {"nativeinstruments", "Native Access", "com.native-instruments.nativeaccess2"},
    {"plugin-alliance", "Installation Manager", "com.plugin-alliance.plugins.PAInstallationManager"},
    {"uaudio", "UA Connect", "com.uaudio.ua-connect"},
    {"softube", "Softube Central", "com.softube.SoftubeCentral"},
    {"slatedigital", "Slate Digital Connect", "com.slatedigital.connect"},
    {"stevenslate", "Slate Digital Connect", "com.slatedigital.connect"},
    {"ikmultimedia", "IK Product Manager", "com.ikmultimedia.productmanager"},
    {"izotope", "iZotope Product Portal", "com.izotope.productportal"},
    {"arturia", "Arturia Software Center", "com.Arturia.ArturiaSoftwareCenter"},
    {"ssl", "SSL Download Manager", "com.solidstatelogic.downloadmanager"},
    {"kazrog", "Kazrog Plugin Manager", "com.Kazrog.KazrogPluginManager"},
    {"antares", "Auto-Tune Central", "com.Antares.AutoTuneCentral"},
    {"sonarworks", "SoundID Download Manager", "com.sonarworks.SoundIDDownloadManager"},
    {"avid", "Avid Link", "com.avid.link"},
}};

// The same rules for keys and array size hold here. Each address is a scheme and a host without a
// slash at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> websites{{
    {"airwindows", "https://www.airwindows.com"},
    {"acusticaaudio", "https://www.acustica-audio.com"},
    {"mhlabs", "https://www.mhlabs.audio"},
    {"fabfilter", "https://www.fabfilter.com"},
    {"eventide", "https://www.eventideaudio.com"},
    {"soundtoys", "https://www.soundtoys.com"},
    {"fuseaudiolabs", "https://www.fuseaudiolabs.com"},
    {"dmgaudio", "https://dmgaudio.com"},
    {"babyaudio", "https://babyaud.io"},
    {"tokyodawnlabs", "https://www.tokyodawn.net"},
    {"audiomovers", "https://audiomovers.com"},
    {"pulsar", "https://pulsar.audio"},
    {"avid", "https://www.avid.com"},
    {"kitplugins", "https://www.kitplugins.com"},
    {"tcelectronic", "https://www.tcelectronic.com"},
    {"valhalladsp", "https://valhalladsp.com"},
    {"oeksound", "https://oeksound.com"},
}};

} // namespace

std::optional<VendorManager> manager(std::string_view vendorKey) {
    // Two keys may lead to the same manager, as "slatedigital" and "stevenslate" do, but if one
    // key had two rows, only the first would be found.
    for (const auto& row : managers) {
        if (row.vendorKey == vendorKey) {
            return VendorManager{std::string(row.name), std::string(row.bundleID)};
        }
    }
    return std::nullopt;
}

std::optional<std::string> website(std::string_view vendorKey) {
    for (const auto& [key, address] : websites) {
        if (key == vendorKey) {
            return std::string(address);
        }
    }
    return std::nullopt;
}

} // namespace td::VendorDirectory
