/*
 * Writes a sample bundle to disk from its fields. write() deals first with the shapes that are a
 * single file, then builds the Contents folder with the property list, PkgInfo, the executable and
 * the module information. The shape decides which pieces are left out or cut short. The helpers
 * that build text and bytes only return values, while file system failures become exceptions
 * through require(), so a throw can leave a bundle partly written.
 */
#include "TDSampleTree/SampleBundle.hpp"

#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PropertyList.hpp"

#include <algorithm>
#include <stdexcept>

namespace td {
namespace {

constexpr std::uint32_t cpuI386 = 7;
constexpr std::uint32_t mhBundle = 8;

// Shifts make the output independent of the host's byte order: 7 becomes 07 00 00 00 in
// little-endian form and 00 00 00 07 in big-endian form.
void appendWord(std::string& out, std::uint32_t value, bool bigEndian) {
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned shift = bigEndian ? 8U * (3 - i) : 8U * i;
        out.push_back(static_cast<char>((value >> shift) & 0xFFU));
    }
}

/// A thin little-endian header: magic, CPU type and subtype, file type, a few empty fields.
std::string thinHeader(std::uint32_t cpuType) {
    // CPU types 7 and 18 get the 32-bit magic, the others the 64-bit one. With the six words
    // below, the result is 28 bytes long, a length that sampleExecutable() relies on when it puts
    // the header into a slice.
    std::string out = cpuType == cpuI386 || cpuType == 18 ? std::string("\xCE\xFA\xED\xFE", 4)
                                                          : std::string("\xCF\xFA\xED\xFE", 4);
    appendWord(out, cpuType, false);
    appendWord(out, 3, false);
    appendWord(out, mhBundle, false);
    appendWord(out, 14, false);
    appendWord(out, 1384, false);
    appendWord(out, 0x00218085, false);
    return out;
}

// Turns a false result into an exception whose text joins the action and the path, as in "cannot
// write /tmp/a".
void require(bool done, const FileURL& url, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string("cannot ") + what + " " + url.path());
    }
}

void writeFile(const FileURL& url, std::string_view contents) {
    require(fileSystem::writeNewFile(url.path(), contents), url, "write");
}

// Puts the text in quotes and a backslash before each inner quote or backslash, so 5" becomes
// "5\"".
std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + "\"";
}

std::string moduleInfoText(const SampleBundle& bundle) {
    std::string categories;
    for (const auto& category : bundle.vst3Categories) {
        // jsonText() returns at least its two quotes, so an empty string here can only mean that
        // no category has been added yet, and the separator is left out.
        categories += (categories.empty() ? "" : ", ") + jsonText(category);
    }
    // The first class identifier becomes the processor, with the sub-categories and flag 1; the
    // later ones become controllers with an empty category list and flag 0.
    const auto classEntry = [&](const std::string& id, bool processor) {
        return std::string("    {\n      \"CID\": ") + jsonText(id) + ",\n      \"Category\": " +
               (processor ? "\"Audio Module Class\"" : "\"Component Controller Class\"") +
               ",\n      \"Name\": " + jsonText(bundle.productName) +
               ",\n      \"Vendor\": " + jsonText(bundle.vendorName) +
               ",\n      \"Version\": " + jsonText(bundle.version) +
               ",\n      \"SDKVersion\": \"VST 3.7.9\",\n      \"Sub Categories\": [" +
               (processor ? categories : "") + "],\n      \"Class Flags\": " + (processor ? "1" : "0") +
               ",\n      \"Cardinality\": 2147483647,\n      \"Snapshots\": []\n    }";
    };
    std::string classes;
    for (std::size_t i = 0; i < bundle.vst3ClassIDs.size(); ++i) {
        classes += (i == 0 ? "" : ",\n") + classEntry(bundle.vst3ClassIDs[i], i == 0);
    }
    return "{\n  \"Name\": " + jsonText(bundle.productName) +
           ",\n  \"Version\": " + jsonText(bundle.version) +
           ",\n  \"Factory Info\": {\n    \"Vendor\": " + jsonText(bundle.vendorName) +
           ",\n    \"URL\": \"\",\n    \"E-Mail\": \"\",\n    \"Flags\": {\n      \"Unicode\": true,\n"
           "      \"Classes Discardable\": false,\n      \"Component Non Discardable\": false\n    }\n  },\n"
           "  \"Compatibility\": [],\n  \"Classes\": [\n" +
           classes + "\n  ]\n}\n";
}

// Keys are appended in alphabetical order, both here and in the component entries. A new key
// belongs at its sorted place if that order is to hold.
PlistValue infoDictionary(const SampleBundle& bundle) {
    PlistDictionary dictionary;
    if (!bundle.auComponents.empty() || !bundle.auNames.empty()) {
        PlistArray components;
        // The two lists may differ in length, and the longer one sets the number of entries: two
        // components and three names give three entries, the last without manufacturer, subtype
        // and type.
        for (std::size_t i = 0; i < std::max(bundle.auComponents.size(), bundle.auNames.size()); ++i) {
            PlistDictionary entry{{"description", bundle.productName},
                                  {"factoryFunction", "PluginAUFactory"}};
            if (i < bundle.auComponents.size()) {
                entry.emplace_back("manufacturer", bundle.auComponents[i].manufacturer);
            }
            if (i < bundle.auNames.size()) {
                entry.emplace_back("name", bundle.auNames[i]);
            }
            entry.emplace_back("sandboxSafe", true);
            // The same index test as above is repeated because the name and "sandboxSafe" sort
            // between the manufacturer and these two keys.
            if (i < bundle.auComponents.size()) {
                entry.emplace_back("subtype", bundle.auComponents[i].subtype);
                entry.emplace_back("type", bundle.auComponents[i].type);
            }
            entry.emplace_back("version", 65536);
            components.emplace_back(std::move(entry));
        }
        dictionary.emplace_back("AudioComponents", std::move(components));
    }
    dictionary.emplace_back("CFBundleDevelopmentRegion", "English");
    if (bundle.shape != SampleBundleShape::noExecutableKey) {
        dictionary.emplace_back("CFBundleExecutable", bundle.productName);
    }
    dictionary.emplace_back("CFBundleGetInfoString",
                            bundle.productName + " " + bundle.version + ", Copyright " + bundle.vendorName);
    dictionary.emplace_back("CFBundleIdentifier", bundle.bundleID);
    dictionary.emplace_back("CFBundleInfoDictionaryVersion", "6.0");
    dictionary.emplace_back("CFBundleName", bundle.productName);
    dictionary.emplace_back("CFBundlePackageType", "BNDL");
    if (!bundle.version.empty()) {
        dictionary.emplace_back("CFBundleShortVersionString", bundle.version);
    }
    dictionary.emplace_back("CFBundleSignature", "????");
    dictionary.emplace_back("CFBundleSupportedPlatforms", PlistArray{"MacOSX"});
    dictionary.emplace_back("CFBundleVersion", bundle.build);
    dictionary.emplace_back("LSMinimumSystemVersion", "10.13");
    dictionary.emplace_back("NSHumanReadableCopyright", "Copyright " + bundle.vendorName);
    return PlistValue(std::move(dictionary));
}

std::string appleDoubleHeader() {
    // The explicit length is needed because the literal starts with a zero byte, at which a plain
    // C string would end.
    std::string out("\x00\x05\x16\x07\x00\x02\x00\x00", 8);
    out += "Mac OS X        ";
    // The signature and the padded system name take 24 bytes; zeros fill the rest.
    out.resize(4096, '\0');
    return out;
}

} // namespace

// One CPU type gives a thin header at offset 0. Any other count gives a universal table in
// big-endian order, and an empty list gives a table with a count of 0.
std::string sampleExecutable(const std::vector<std::uint32_t>& cpuTypes, bool wideUniversal,
                             std::size_t size) {
    std::string out;
    if (cpuTypes.size() == 1) {
        out = thinHeader(cpuTypes.front());
    } else {
        appendWord(out, wideUniversal ? 0xCAFEBABF : 0xCAFEBABE, true);
        appendWord(out, static_cast<std::uint32_t>(cpuTypes.size()), true);
        for (std::size_t i = 0; i < cpuTypes.size(); ++i) {
            appendWord(out, cpuTypes[i], true);
            appendWord(out, 3, true);
            // In the wide form offset and size are 64-bit values. Being big-endian, their high
            // word comes first, and it is zero because the values fit in the low word.
            if (wideUniversal) {
                appendWord(out, 0, true);
            }
            // Slices lie 4096 bytes apart, after the first 4096 bytes kept for the table: two CPU
            // types get the offsets 4096 and 8192.
            appendWord(out, static_cast<std::uint32_t>(4096 * (i + 1)), true);
            if (wideUniversal) {
                appendWord(out, 0, true);
            }
            appendWord(out, 4096, true);
            // The alignment is stored as a power of two: 2 to the 12th is 4096, which matches the
            // slice offsets.
            appendWord(out, 12, true);
            // This word closes the wide entry, which takes 32 bytes against 20 for the narrow one.
            if (wideUniversal) {
                appendWord(out, 0, true);
            }
        }
    }
    // Taking the larger size means that a small request never cuts the header; a size of 0 yields
    // the header alone.
    out.resize(std::max(size, out.size()), '\0');
    // Only the first slice gets a header of its own, and only if the file has at least 4124 bytes.
    // Replacing 28 bytes by 28 keeps the length as it was.
    if (cpuTypes.size() > 1 && out.size() >= 4096 + 28) {
        out.replace(4096, 28, thinHeader(cpuTypes.front()));
    }
    return out;
}

void SampleBundle::write() const {
    switch (shape) {
    case SampleBundleShape::plainFile:
        writeFile(url, "");
        return;
    case SampleBundleShape::appleDouble:
        writeFile(url, appleDoubleHeader());
        return;
    default:
        break;
    }
    const FileURL contents = url.appending("Contents");
    const FileURL macOS = contents.appending("MacOS");
    // The folders come first because every file below is written somewhere inside Contents.
    require(fileSystem::createDirectories(macOS.path()), macOS, "create");
    if (shape != SampleBundleShape::noInfoPlist) {
        const PlistValue dictionary = infoDictionary(*this);
        std::string plist =
            binaryInfoPlist ? propertyList::toBinary(dictionary) : propertyList::toXML(dictionary);
        if (shape == SampleBundleShape::truncatedInfoPlist) {
            // The cut is made on the encoded bytes, so it works for XML and binary alike: 900
            // bytes become 450.
            plist.resize(plist.size() / 2);
        }
        writeFile(contents.appending("Info.plist"), plist);
    }
    writeFile(contents.appending("PkgInfo"), "BNDL????");
    // An empty CPU list also leaves the executable out, whatever the shape, while the property
    // list may still name it.
    if (shape != SampleBundleShape::missingExecutable && !cpuTypes.empty()) {
        writeFile(macOS.appending(productName), sampleExecutable(cpuTypes, wideUniversal, executableSize));
    }
    if (format == PluginFormat::vst3 && !vst3ClassIDs.empty()) {
        const FileURL resources = contents.appending("Resources");
        require(fileSystem::createDirectories(resources.path()), resources, "create");
        writeFile(resources.appending("moduleinfo.json"), moduleInfoText(*this));
    }
}

} // namespace td
