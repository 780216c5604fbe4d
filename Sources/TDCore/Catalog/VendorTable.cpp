/*
 * Keeps each table as a static inside its function and returns it by const reference, so callers
 * share one instance, whose first construction C++ makes safe across threads. Lookups match the
 * exact text, so the spelling of a key here has to equal what the caller derives.
 */
#include "TDCore/Catalog/VendorTable.hpp"

namespace td::VendorTable {

// VendorResolver tests both the first segment of an identifier and the maker found in it against
// this set, after lowering them, so entries must be lower case.
const KeySet& genericSegments() {
    static const KeySet table{"vst",         "vst2",       "vst3",   "fx",        "musicdevice",
                              "audiounit",   "audiounits", "au",     "component", "components",
                              "clap",        "aax",        "plugin", "plugins",   "mycompany",
                              "yourcompany", "company",    "apple",  "juce",      "example"};
    return table;
}

// Since one lookup is made, each row must name the final key directly. slug() keeps "-" but drops
// blanks, so the maker name "Plugin Alliance" becomes "pluginalliance" and needs its row to meet
// the key from "com.plugin-alliance".
const Table<std::string>& aliases() {
    static const Table<std::string> table{
        {"acusticaudio", "acusticaaudio"},
        {"pluginalliance", "plugin-alliance"},
        {"lindellplugins", "lindellaudio"},
        {"universalaudio", "uaudio"},
        {"waves", "wavesaudio"},
        {"aomfactory", "aom-factory"},
        {"tokyodawn", "tokyodawnlabs"},
        {"valhalla", "valhalladsp"},
        {"native-instruments", "nativeinstruments"},
        {"kush", "kushaudio"},
        {"relab", "relabdevelopment"},
        {"adptr", "adptraudio"},
        {"digidesign", "avid"},
        {"spectralayers-bridge", "spectralayers"},
    };
    return table;
}

// Unlike the other tables, this one is keyed by the maker name as written, with its capitals and
// blank; a slug finds nothing here.
const Table<std::string>& distributors() {
    static const Table<std::string> table{{"Plugin Alliance", "plugin-alliance"}};
    return table;
}

const Table<PluginFormat>& versionFormat() {
    static const Table<PluginFormat> table{{"plugin-alliance", PluginFormat::vst3}};
    return table;
}

const KeySet& formatsNumberedDifferently() {
    static const KeySet table{"plugin-alliance"};
    return table;
}

// Keyed by the vendor key after aliases: "wavesaudio" has a row, "waves" has none. row() returns
// none for a vendor not listed, so callers need a name of their own for that case.
const Table<std::string>& displayNames() {
    static const Table<std::string> table{
        {"ikmultimedia", "IK Multimedia"},
        {"plugin-alliance", "Plugin Alliance"},
        {"izotope", "iZotope"},
        {"arturia", "Arturia"},
        {"airwindows", "Airwindows"},
        {"acusticaaudio", "Acustica Audio"},
        {"uaudio", "Universal Audio"},
        {"fabfilter", "FabFilter"},
        {"softube", "Softube"},
        {"wavesaudio", "Waves"},
        {"valhalladsp", "Valhalla DSP"},
        {"tokyodawnlabs", "Tokyo Dawn Labs"},
        {"oeksound", "oeksound"},
        {"soundtoys", "Soundtoys"},
        {"kazrog", "Kazrog"},
        {"babyaudio", "Baby Audio"},
        {"lindellaudio", "Lindell Audio"},
        {"aom-factory", "AOM"},
        {"dmgaudio", "DMG Audio"},
        {"eventide", "Eventide"},
        {"avid", "Avid"},
        {"spectralayers", "SpectraLayers"},
        {"gearmulator", "Gearmulator"},
    };
    return table;
}

} // namespace td::VendorTable
