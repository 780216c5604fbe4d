/*
 * Fills a `BundleRecord` from the files inside a bundle's "Contents" folder. The property list
 * comes first, because it names the executable whose header gives the architectures and also
 * supplies the component entries, identifier and version. The class identifiers of a VST3 bundle
 * come from a separate file, which is searched as plain text rather than parsed as JSON. A step
 * that finds nothing leaves its fields alone and the next step still runs.
 */
#include "TDCore/Scanning/BundleReader.hpp"

#include "TDCore/Scanning/MachOHeader.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PropertyList.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <optional>

namespace td::BundleReader {
namespace {

constexpr std::size_t classIDLength = 32;

/// The top-level dictionary of "Info.plist"; none when it is missing, unreadable or not a dictionary.
std::optional<PlistValue> readInfoPlist(const FileURL& contents) {
    const auto bytes = fileSystem::readFile(contents.appending("Info.plist").path(), maximumFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = propertyList::parse(*bytes);
    if (!value || value->dictionary() == nullptr) {
        return std::nullopt;
    }
    return value;
}

// A missing key, a value that is not a string and an empty string all give null, so callers can
// treat them alike. The result points into the dictionary and must not outlive it.
const std::string* nonEmptyText(const PlistValue& dictionary, std::string_view key) {
    const PlistValue* value = dictionary.find(key);
    const std::string* text = value != nullptr ? value->string() : nullptr;
    return text != nullptr && !text->empty() ? text : nullptr;
}

// Copies the text, so the record no longer depends on the parsed property list, which is gone once
// `read` returns.
std::optional<std::string> optionalText(const std::string* text) {
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

/// The "AudioComponents" entries when every element is a dictionary; otherwise none.
std::vector<const PlistValue*> audioComponentEntries(const PlistValue& dictionary) {
    const PlistValue* list = dictionary.find("AudioComponents");
    const PlistArray* array = list != nullptr ? list->array() : nullptr;
    std::vector<const PlistValue*> entries;
    if (array == nullptr) {
        return entries;
    }
    for (const PlistValue& element : *array) {
        if (element.dictionary() == nullptr) {
            // One element of another type discards the entries already collected too; a partial
            // list is never returned.
            return {};
        }
        entries.push_back(&element);
    }
    return entries;
}

// Unlike `nonEmptyText`, this passes an empty string on as present.
const std::string* text(const PlistValue& entry, std::string_view key) {
    const PlistValue* value = entry.find(key);
    return value != nullptr ? value->string() : nullptr;
}

// An identifier is stored only when all three of its parts are strings, but a name is stored
// regardless. The two lists can therefore differ in length, and an index in one does not identify
// an entry in the other.
void readAudioComponents(const PlistValue& dictionary, BundleRecord& record) {
    for (const PlistValue* entry : audioComponentEntries(dictionary)) {
        const std::string* type = text(*entry, "type");
        const std::string* subtype = text(*entry, "subtype");
        const std::string* manufacturer = text(*entry, "manufacturer");
        if (type != nullptr && subtype != nullptr && manufacturer != nullptr) {
            record.auComponents.push_back(AUComponentID{*type, *subtype, *manufacturer});
        }
        if (const std::string* name = text(*entry, "name")) {
            record.auNames.push_back(*name);
        }
    }
}

/// Whether something that is not a folder exists at the path (symbolic links followed), and the
/// architectures of its first bytes. One open and one read in the usual case.
void readExecutable(const std::string& path, BundleRecord& record) {
    if (const auto bytes = fileSystem::readPrefix(path, MachOHeader::maximumHeaderBytes)) {
        record.hasExecutable = true;
        record.architectures = MachOHeader::architectures(*bytes);
        return;
    }
    // Opening or reading failed: the file may still exist (unreadable), or be a folder.
    const auto status = fileSystem::status(path);
    // The architectures are not set on this path. A failed status query counts as no executable.
    record.hasExecutable = status && status->type != fileSystem::EntryType::directory;
}

bool isHexDigit(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// The length of the white space character (Unicode White_Space) at `at`, or 0.
std::size_t whiteSpaceLength(std::string_view text, std::size_t at) noexcept {
    // Positions past the end read as 0, which matches none of the bytes tested below. A character
    // cut off at the end of the text is thus not taken for white space, and no read goes out of
    // bounds.
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0U;
    };
    const unsigned lead = byte(0);
    if (lead == ' ' || (lead >= 0x09 && lead <= 0x0D)) {
        return 1;
    }
    // These are U+0085 and U+00A0, the two-byte white space characters.
    if (lead == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) {
        return 2;
    }
    if (lead == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) {
        return 3; // U+1680
    }
    if (lead == 0xE2 && byte(1) == 0x80) {
        const unsigned third = byte(2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF) {
            return 3; // U+2000..U+200A, U+2028, U+2029, U+202F
        }
    }
    if (lead == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) {
        return 3; // U+205F
    }
    if (lead == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
        return 3; // U+3000
    }
    return 0;
}

std::size_t skipWhiteSpace(std::string_view text, std::size_t at) noexcept {
    // A length of 0 ends the loop, both at an ordinary character and at the end of the text, so
    // the result never exceeds the text's size.
    while (const std::size_t length = whiteSpaceLength(text, at)) {
        at += length;
    }
    return at;
}

/// The end of a match of `"CID"\s*:\s*"<32 hex digits>"` that starts at `at`, or 0.
std::size_t matchClassID(std::string_view text, std::size_t at, std::string& digits) {
    // The key itself is skipped without being checked, so `at` must already point at its opening
    // quote. `digits` is written only after the whole pattern has matched.
    std::size_t cursor = skipWhiteSpace(text, at + std::string_view("\"CID\"").size());
    if (cursor >= text.size() || text[cursor] != ':') {
        return 0;
    }
    cursor = skipWhiteSpace(text, cursor + 1);
    // The value needs 34 bytes: a quote, 32 digits and a quote. With the cursor at 7 the text must
    // hold at least 41 bytes, which puts the closing quote at index 40; this check is what keeps
    // the later index in range.
    if (cursor >= text.size() || text[cursor] != '"' || text.size() - cursor < classIDLength + 2) {
        return 0;
    }
    const std::string_view candidate = text.substr(cursor + 1, classIDLength);
    for (const char c : candidate) {
        if (!isHexDigit(c)) {
            return 0;
        }
    }
    if (text[cursor + 1 + classIDLength] != '"') {
        return 0;
    }
    digits.assign(candidate);
    for (char& c : digits) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return cursor + classIDLength + 2;
}

} // namespace

BundleRecord read(const FileURL& url, PluginFormat format, RootScope scope, std::string fileStem) {
    BundleRecord record;
    record.url = url;
    record.format = format;
    record.scope = scope;
    record.fileStem = std::move(fileStem);
    record.state = BundleState::active;

    const FileURL contents = url.appending("Contents");
    const auto infoPlist = readInfoPlist(contents);
    record.hasInfoPlist = infoPlist.has_value();
    // Stands in for a missing property list so the lookups below need no separate branch. It has
    // to be a named object, because `dictionary` is a reference that may be bound to it until the
    // end of the function.
    const PlistValue noDictionary{PlistDictionary{}};
    const PlistValue& dictionary = infoPlist ? *infoPlist : noDictionary;

    if (const std::string* executable = nonEmptyText(dictionary, "CFBundleExecutable")) {
        // The name comes from the bundle: ".." pieces must not lead the read out of its MacOS folder.
        const FileURL folder = contents.appending("MacOS");
        const FileURL path = folder.appending(*executable);
        // The check resolves "." and ".." in the path text and accepts only what lies strictly
        // below the folder. "Sub/../Tool" still passes, while "../Tool" leaves the folder and "."
        // names the folder itself, so neither is read and the record stays without an executable.
        if (PluginRoot::relativeComponents(path, folder)) {
            readExecutable(path.path(), record);
        }
    }
    readAudioComponents(dictionary, record);
    record.bundleID = optionalText(nonEmptyText(dictionary, "CFBundleIdentifier"));
    const std::string* shortVersion = nonEmptyText(dictionary, "CFBundleShortVersionString");
    // The short version wins. "CFBundleVersion" is used when the short one is missing, empty or
    // not a string.
    record.rawVersion =
        optionalText(shortVersion != nullptr ? shortVersion : nonEmptyText(dictionary, "CFBundleVersion"));
    if (format == PluginFormat::vst3) {
        record.vst3ClassIDs = vst3ClassIDs(contents);
    }
    return record;
}

std::vector<std::string> vst3ClassIDs(const FileURL& contents) {
    const auto bytes =
        fileSystem::readFile(contents.appending("Resources/moduleinfo.json").path(), maximumFileBytes);
    // A single invalid UTF-8 sequence discards the whole file, not just the part around it.
    if (!bytes || !text::isValidUTF8(*bytes)) {
        return {};
    }
    return vst3ClassIDsInText(*bytes);
}

// Identifiers are found wherever the pattern occurs, whatever object surrounds it, and one that
// occurs twice is returned twice.
std::vector<std::string> vst3ClassIDsInText(std::string_view text) {
    constexpr std::string_view key = "\"CID\"";
    std::vector<std::string> found;
    std::string digits;
    std::size_t at = text.find(key);
    while (at != std::string_view::npos) {
        const std::size_t end = matchClassID(text, at, digits);
        if (end != 0) {
            found.push_back(digits);
        }
        // After a match the search resumes behind the closing quote. After a failure it moves on
        // by one byte only, because the closing quote of the failed key may be the opening quote
        // of the next one.
        at = text.find(key, end != 0 ? end : at + 1);
    }
    return found;
}

} // namespace td::BundleReader
