/*
 * Checks what BundleReader makes of plug-in bundles, good and broken. Most tests lay out a bundle
 * in a temporary folder, read it into a BundleRecord and compare its fields, often over a table of
 * cases whose name labels a failure. The class ID search is also tested on plain texts, without a
 * folder. Towards the end come inputs built to exhaust or block a reader, and then randomly
 * damaged bytes given straight to the parsers.
 */
#include "BundleFixtures.hpp"
#include "TDCore/Scanning/BundleReader.hpp"
#include "TDCore/Scanning/MachOHeader.hpp"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace td {
namespace {

using namespace td::testing;

PlistValue auDictionary(PlistArray components) {
    auto dictionary = infoDictionary("Velvet Comp", "com.korvane.velvetcomp", "1.4.2");
    dictionary.emplace_back("CFBundleVersion", "1.4.2.77");
    dictionary.emplace_back("AudioComponents", PlistValue(std::move(components)));
    return PlistValue(std::move(dictionary));
}

class BundleReaderTest : public ::testing::Test {
protected:
    // Scope and stem are fixed because the tests using this helper do not look at them; the first
    // test calls BundleReader directly to check both.
    BundleRecord read(const FileURL& url, PluginFormat format = PluginFormat::vst3) const {
        return BundleReader::read(url, format, RootScope::system, "Stem");
    }
    /// A bundle with only a property list of the given dictionary entries (no executable).
    BundleRecord readDictionary(PlistDictionary dictionary, PluginFormat format = PluginFormat::au) {
        // A new number for each call gives each dictionary its own folder, B1.bundle, then
        // B2.bundle, so nothing from an earlier case is left to be read.
        const auto url = writeBundle(folder, fmt::format("B{}.bundle", ++count),
                                     propertyList::toXML(PlistValue(std::move(dictionary))));
        return read(url, format);
    }

    // GoogleTest builds a new fixture object for each test, so the folder and the counter start
    // afresh and bundle names need to be unique only within one test.
    TemporaryFolder folder;
    int count = 0;
};

// The same dictionary is written in both forms and must give the same record, so the expectations
// inside the loop are shared.
TEST_F(BundleReaderTest, ReadsAnAudioUnitBundleFromXMLAndBinaryPropertyLists) {
    const PlistValue dictionary =
        auDictionary({audioComponent("aufx", "Vlcp", "Krvn", "Korvane: Velvet Comp"),
                      audioComponent("aumf", "Vlcs", "Krvn", "Korvane: Velvet Comp SC")});
    const std::string header = universalMachO({cpuARM64, cpuX86_64});
    for (const auto& [name, plist] : {std::pair{"xml", propertyList::toXML(dictionary)},
                                      std::pair{"binary", propertyList::toBinary(dictionary)}}) {
        // The folder is called xml.component or binary.component while the stem passed below is
        // "Velvet Comp". The record must carry the stem it was given, not one worked out from the
        // URL.
        const auto url = writeBundle(folder, std::string(name) + ".component", plist, "Velvet Comp", header);
        const BundleRecord record = BundleReader::read(url, PluginFormat::au, RootScope::user, "Velvet Comp");
        EXPECT_EQ(record.url, url) << name;
        EXPECT_EQ(record.format, PluginFormat::au) << name;
        EXPECT_EQ(record.scope, RootScope::user) << name;
        EXPECT_EQ(record.fileStem, "Velvet Comp") << name;
        EXPECT_EQ(record.state, BundleState::active) << name;
        EXPECT_TRUE(record.hasInfoPlist) << name;
        EXPECT_TRUE(record.hasExecutable) << name;
        EXPECT_TRUE(record.isPlugin()) << name;
        EXPECT_EQ(record.bundleID, "com.korvane.velvetcomp") << name;
        EXPECT_EQ(record.rawVersion, "1.4.2") << name;
        EXPECT_EQ(record.architectures, (ArchSet{Arch::arm64, Arch::x86_64})) << name;
        EXPECT_EQ(record.auComponents,
                  (std::vector<AUComponentID>{{"aufx", "Vlcp", "Krvn"}, {"aumf", "Vlcs", "Krvn"}}))
            << name;
        EXPECT_EQ(record.auNames,
                  (std::vector<std::string>{"Korvane: Velvet Comp", "Korvane: Velvet Comp SC"}))
            << name;
        EXPECT_TRUE(record.vst3ClassIDs.empty()) << name;
    }
}

TEST_F(BundleReaderTest, ReadsPropertyListsInTheOtherTextEncodings) {
    const std::string openStep = "{ CFBundleExecutable = Synth; CFBundleIdentifier = com.acme.synth;\n"
                                 "  CFBundleShortVersionString = \"1.2\"; }\n";
    // FF FE is the byte-order mark of little-endian UTF-16.
    std::string utf16 = "\xFF\xFE";
    for (const char c : propertyList::toXML(PlistValue(infoDictionary("Synth", "com.acme.synth", "1.2")))) {
        // Following each byte with a zero byte makes valid UTF-16 only because the text is pure
        // ASCII. A fixture text with other characters would need a real conversion.
        utf16 += std::string(1, c) + '\0';
    }
    const struct {
        const char* name;
        std::string plist;
    } cases[] = {
        {"old text form", openStep},
        {"XML in UTF-16", utf16},
        {"XML with a byte-order mark",
         "\xEF\xBB\xBF" + propertyList::toXML(PlistValue(infoDictionary("Synth", "com.acme.synth", "1.2")))},
    };
    for (const auto& c : cases) {
        const auto url = writeBundle(folder, "Enc" + std::to_string(++count) + ".vst3", c.plist, "Synth",
                                     thinMachO(cpuARM64));
        const BundleRecord record = read(url);
        EXPECT_TRUE(record.isPlugin()) << c.name;
        EXPECT_EQ(record.bundleID, "com.acme.synth") << c.name;
        EXPECT_EQ(record.rawVersion, "1.2") << c.name;
    }
}

// A missing part must not spoil the rest of the record: with a readable property list the
// identifier and components are still reported when the executable is absent. hasExecutable speaks
// only of the file being there, so a two-byte file and a shell script both count, with no
// architectures.
TEST_F(BundleReaderTest, MissingPartsLeaveTheirFieldsEmpty) {
    const std::string plist =
        propertyList::toXML(auDictionary({audioComponent("aufx", "Vlcp", "Krvn", "N")}));
    const std::string noExecutable =
        propertyList::toXML(PlistValue(PlistDictionary{{"CFBundleIdentifier", "com.a.b"}}));
    const std::string emptyExecutable = propertyList::toXML(
        PlistValue(PlistDictionary{{"CFBundleExecutable", ""}, {"CFBundleIdentifier", "com.a.b"}}));
    folder.makeFolder("folder-executable.vst3/Contents/MacOS/Velvet Comp");
    // The link target is x86_64 while the nested executable below is arm64, so the architecture
    // found tells which file was read.
    folder.writeFile("target", thinMachO(cpuX86_64));
    folder.makeFolder("linked.vst3/Contents/MacOS");
    folder.makeLink("linked.vst3/Contents/MacOS/Velvet Comp", folder.url().path() + "/target");
    folder.makeFolder("dangling.vst3/Contents/MacOS");
    folder.makeLink("dangling.vst3/Contents/MacOS/Velvet Comp", "nowhere");
    folder.writeFile("folder-executable.vst3/Contents/Info.plist", plist);
    folder.writeFile("linked.vst3/Contents/Info.plist", plist);
    folder.writeFile("dangling.vst3/Contents/Info.plist", plist);
    const auto namedExecutable = [](const char* name) {
        return propertyList::toXML(PlistValue(infoDictionary(name, "com.korvane.velvetcomp", "1.0")));
    };
    // Three steps up from Contents/MacOS name the target file at the root of the temporary folder.
    // Although that is a proper Mach-O file, the record must report no executable.
    folder.writeFile("escaping.vst3/Contents/Info.plist", namedExecutable("../../../target"));
    // This name also contains "..", but it resolves to Sub/Velvet Comp inside Contents/MacOS and
    // is accepted. What counts is where the name ends up, not whether it has ".." in it.
    folder.writeFile("nested.vst3/Contents/Info.plist", namedExecutable("Sub/../Sub/Velvet Comp"));
    folder.writeFile("nested.vst3/Contents/MacOS/Sub/Velvet Comp", thinMachO(cpuARM64));

    // Many of the bundles are written while this table is initialised, and the five given as
    // folder / name were laid out above. In the "no property list" case an executable exists on
    // disk but is not reported, because its name can only come from the property list.
    const struct {
        const char* name;
        FileURL url;
        bool hasInfoPlist;
        bool hasExecutable;
        ArchSet architectures;
    } cases[] = {
        {"plain file", folder.writeFile("plain.vst3", "not a bundle"), false, false, {}},
        {"empty folder", folder.makeFolder("empty.vst3"), false, false, {}},
        {"no property list",
         writeBundle(folder, "no-plist.vst3", "", "Velvet Comp", thinMachO(cpuARM64)),
         false,
         false,
         {}},
        {"no CFBundleExecutable", writeBundle(folder, "no-exec-key.vst3", noExecutable), true, false, {}},
        {"empty CFBundleExecutable",
         writeBundle(folder, "empty-exec-key.vst3", emptyExecutable),
         true,
         false,
         {}},
        {"executable missing", writeBundle(folder, "missing.vst3", plist), true, false, {}},
        {"executable is a folder", folder / "folder-executable.vst3", true, false, {}},
        {"executable shorter than 4 bytes",
         writeBundle(folder, "short.vst3", plist, "Velvet Comp", "\xCF\xFA"),
         true,
         true,
         {}},
        {"executable not Mach-O",
         writeBundle(folder, "script.vst3", plist, "Velvet Comp", "#!/bin/sh\n"),
         true,
         true,
         {}},
        {"executable through a link", folder / "linked.vst3", true, true, {Arch::x86_64}},
        {"executable is a dangling link", folder / "dangling.vst3", true, false, {}},
        {"executable named outside its folder", folder / "escaping.vst3", true, false, {}},
        {"executable in a subfolder", folder / "nested.vst3", true, true, {Arch::arm64}},
    };
    for (const auto& c : cases) {
        const BundleRecord record = read(c.url);
        EXPECT_EQ(record.hasInfoPlist, c.hasInfoPlist) << c.name;
        EXPECT_EQ(record.hasExecutable, c.hasExecutable) << c.name;
        EXPECT_EQ(record.architectures, c.architectures) << c.name;
        // A record may never pass as a plug-in without an executable. The opposite is not checked
        // here, so a case with an executable may give either answer.
        EXPECT_FALSE(record.isPlugin() && !c.hasExecutable) << c.name;
        if (!c.hasInfoPlist) {
            EXPECT_FALSE(record.bundleID.has_value()) << c.name;
            EXPECT_FALSE(record.rawVersion.has_value()) << c.name;
            EXPECT_TRUE(record.auComponents.empty()) << c.name;
        } else if (std::string(c.name) != "no CFBundleExecutable" &&
                   std::string(c.name) != "empty CFBundleExecutable" &&
                   !c.url.path().ends_with("escaping.vst3") && !c.url.path().ends_with("nested.vst3")) {
            // Only the cases written with the shared plist get here. The two without a usable
            // executable key have the identifier com.a.b, and the escaping and nested bundles list
            // no audio components, so these four are left out.
            EXPECT_EQ(record.bundleID, "com.korvane.velvetcomp") << c.name;
            EXPECT_EQ(record.auComponents.size(), 1U) << c.name;
        }
    }
}

// The version is the short version if that is a non-empty text, otherwise CFBundleVersion under
// the same condition. An empty text and the number 2 both fall through to "412"; a number is not
// turned into text. The identifier has no second key to fall back on, so an empty or non-text
// value leaves it unset.
TEST_F(BundleReaderTest, IdentifierAndVersionTextsMustBeNonEmptyTexts) {
    const struct {
        const char* name;
        PlistDictionary dictionary;
        std::optional<std::string> bundleID;
        std::optional<std::string> rawVersion;
    } cases[] = {
        {"short version",
         {{"CFBundleShortVersionString", "1.2.3"}, {"CFBundleVersion", "77"}},
         std::nullopt,
         "1.2.3"},
        {"empty short version",
         {{"CFBundleShortVersionString", ""}, {"CFBundleVersion", "412"}},
         std::nullopt,
         "412"},
        {"numeric short version",
         {{"CFBundleShortVersionString", 2}, {"CFBundleVersion", "412"}},
         std::nullopt,
         "412"},
        {"only an empty bundle version", {{"CFBundleVersion", ""}}, std::nullopt, std::nullopt},
        {"no version", {}, std::nullopt, std::nullopt},
        {"identifier", {{"CFBundleIdentifier", "com.acme.synth"}}, "com.acme.synth", std::nullopt},
        {"empty identifier", {{"CFBundleIdentifier", ""}}, std::nullopt, std::nullopt},
        {"identifier not a text", {{"CFBundleIdentifier", true}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const BundleRecord record = readDictionary(c.dictionary);
        // This holds for the empty dictionary too: a list without entries is still a property
        // list.
        EXPECT_TRUE(record.hasInfoPlist) << c.name;
        EXPECT_EQ(record.bundleID, c.bundleID) << c.name;
        EXPECT_EQ(record.rawVersion, c.rawVersion) << c.name;
    }
}

// Component IDs and names are collected separately, so the two lists can differ in length and must
// not be paired by index. The Dly2 entry gives an ID without a name, and the Dly3 entry a name
// without an ID. A bad field costs only its own entry's ID, but one entry that is not a dictionary
// empties both lists, even with a full entry before it. Unlike the bundle identifier, empty texts
// are kept.
TEST_F(BundleReaderTest, AudioComponentEntriesNeedTheirTextFields) {
    const PlistValue full = audioComponent("aufx", "Dly1", "Krvn", "Korvane: Delay");
    const PlistValue noName(PlistDictionary{{"type", "aufx"}, {"subtype", "Dly2"}, {"manufacturer", "Krvn"}});
    const PlistValue noManufacturer(
        PlistDictionary{{"type", "aufx"}, {"subtype", "Dly3"}, {"name", "Only Name"}});
    const PlistValue numericType(PlistDictionary{{"type", 1}, {"subtype", "Dly4"}, {"manufacturer", "Krvn"}});
    const PlistValue emptyTexts(
        PlistDictionary{{"type", ""}, {"subtype", ""}, {"manufacturer", ""}, {"name", ""}});
    const struct {
        const char* name;
        PlistValue components;
        std::vector<AUComponentID> expectedComponents;
        std::vector<std::string> expectedNames;
    } cases[] = {
        {"full entry", PlistArray{full}, {{"aufx", "Dly1", "Krvn"}}, {"Korvane: Delay"}},
        {"entry without a name", PlistArray{noName}, {{"aufx", "Dly2", "Krvn"}}, {}},
        {"entry without a manufacturer", PlistArray{noManufacturer}, {}, {"Only Name"}},
        {"non-text type", PlistArray{numericType, full}, {{"aufx", "Dly1", "Krvn"}}, {"Korvane: Delay"}},
        {"empty texts count", PlistArray{emptyTexts}, {{"", "", ""}}, {""}},
        {"a text among the entries", PlistArray{full, "aufx"}, {}, {}},
        {"not a list", PlistValue(PlistDictionary{{"type", "aufx"}}), {}, {}},
    };
    for (const auto& c : cases) {
        const BundleRecord record = readDictionary({{"AudioComponents", c.components}});
        EXPECT_EQ(record.auComponents, c.expectedComponents) << c.name;
        EXPECT_EQ(record.auNames, c.expectedNames) << c.name;
    }
}

// A match is the quoted key CID, a colon with optional white space around it, and exactly 32
// hexadecimal digits in quotes. The search knows nothing of JSON structure, so a match inside a
// comment counts, and it goes on after a failed one such as "CID": 5. Repeated IDs are kept, in
// order.
TEST(BundleReaderClassIDs, ModuleInformationTextIsSearchedNotParsed) {
    // Lower-case letters in the first half and upper-case ones in the second show that the result
    // is turned to upper case throughout.
    const std::string id = "0123456789abcdef0123456789ABCDEF";
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"twice in lower case", "{\"CID\": \"" + id + "\"}, {\"CID\":\"" + id + "\"}", {upper, upper}},
        {"white space around the colon", "\"CID\"\n\t :  \"" + id + "\"", {upper}},
        {"no-break space", "\"CID\"\xC2\xA0:\xE2\x80\x83\"" + id + "\"", {upper}},
        {"31 digits", "\"CID\": \"" + id.substr(1) + "\"", {}},
        {"33 digits", "\"CID\": \"" + id + "0\"", {}},
        {"not hexadecimal", "\"CID\": \"" + id.substr(1) + "G\"", {}},
        {"inside a comment", "// \"CID\": \"" + id + "\"\n", {upper}},
        {"other key", "\"UID\": \"" + id + "\"", {}},
        {"key without quotes", "CID: \"" + id + "\"", {}},
        {"truncated", "\"CID\": \"" + id.substr(0, 20), {}},
        {"failed match then a good one", "\"CID\": 5, \"CID\": \"" + id + "\"", {upper}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BundleReader::vst3ClassIDsInText(c.text), c.expected) << c.name;
    }
}

// The same folder is read under three formats, so the module information is on disk each time and
// only the format argument decides whether it is used.
TEST_F(BundleReaderTest, ClassIDsAreReadForVST3BundlesOnly) {
    const std::string id = "ABCDEF0123456789ABCDEF0123456789";
    const std::string plist = propertyList::toXML(PlistValue(infoDictionary("X", "com.a.x", "1")));
    const auto vst3 = writeBundle(folder, "X.vst3", plist, "X", thinMachO(cpuARM64), moduleInfo({id, id}));
    EXPECT_EQ(read(vst3, PluginFormat::vst3).vst3ClassIDs, (std::vector<std::string>{id, id}));
    EXPECT_TRUE(read(vst3, PluginFormat::vst).vst3ClassIDs.empty());
    EXPECT_TRUE(read(vst3, PluginFormat::clap).vst3ClassIDs.empty());

    // FF and FE cannot occur in UTF-8. The key and ID after them are intact, so the empty result
    // shows that the whole file is refused, not just the bad bytes.
    const auto invalid =
        writeBundle(folder, "Y.vst3", plist, "X", thinMachO(cpuARM64), "\xFF\xFE\"CID\": \"" + id + "\"");
    EXPECT_TRUE(read(invalid, PluginFormat::vst3).vst3ClassIDs.empty()) << "not UTF-8";
    const auto none = writeBundle(folder, "Z.vst3", plist, "X", thinMachO(cpuARM64));
    EXPECT_TRUE(read(none, PluginFormat::vst3).vst3ClassIDs.empty()) << "no module information";
}

/// A binary property list whose arrays each hold `width` references to the next one.
std::string multiplyingBinaryPlist(int levels, int width) {
    // Objects start at offset 8, right after the "bplist00" header, and each offset is noted
    // before its object is appended. With 4 levels of 100 references an array takes 4 + 400 bytes,
    // so the offsets are 8, 412, 816, 1220 and 1624. The whole file is 1677 bytes, yet following
    // each reference separately visits 100^4 = 10^8 leaves.
    std::string objects;
    std::vector<std::uint32_t> offsets;
    for (int level = 0; level < levels; ++level) {
        offsets.push_back(static_cast<std::uint32_t>(8 + objects.size()));
        // AF marks an array whose count follows as an integer object, and 11 marks a two-byte
        // integer. The count is therefore written high byte first, and width must not exceed
        // 65535.
        objects += "\xAF\x11";
        objects.push_back(static_cast<char>(width >> 8));
        objects.push_back(static_cast<char>(width & 0xFF));
        for (int i = 0; i < width; ++i) {
            // Object numbers follow the order of writing, so level + 1 is the next array, or the
            // leaf when this is the last level.
            appendBigEndian(objects, static_cast<std::uint32_t>(level + 1));
        }
    }
    offsets.push_back(static_cast<std::uint32_t>(8 + objects.size()));
    // The leaf shared by the last array's references is an empty ASCII string.
    objects += "\x50";
    std::string out = "bplist00" + objects;
    const auto table = static_cast<std::uint32_t>(out.size());
    for (const auto offset : offsets) {
        appendBigEndian(out, offset);
    }
    // The trailer must be exactly 32 bytes: six zero bytes, the sizes of an offset and of a
    // reference (4 each, matching appendBigEndian), then three 64-bit numbers for the object
    // count, the top object and the start of the offset table.
    out += std::string(6, '\0') + "\x04\x04";
    const auto word64 = [&](std::uint64_t value) {
        appendBigEndian(out, static_cast<std::uint32_t>(value >> 32U));
        appendBigEndian(out, static_cast<std::uint32_t>(value));
    };
    word64(offsets.size());
    word64(0);
    word64(table);
    return out;
}

// The result is well-formed at any depth, so only the nesting itself can make a parser fail.
std::string nestedXML(int depth) {
    std::string out = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) {
        out += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        out += "</array>";
    }
    return out + "</plist>";
}

TEST_F(BundleReaderTest, BrokenPropertyListsAreNotPropertyLists) {
    const std::string xml = propertyList::toXML(auDictionary({audioComponent("aufx", "Vlcp", "Krvn", "N")}));
    const std::string binary =
        propertyList::toBinary(auDictionary({audioComponent("aufx", "Vlcp", "Krvn", "N")}));
    // The padding goes in as a complete entry before the first key, which keeps the XML valid. Its
    // text alone is as long as the limit, so the file as a whole is larger and size is the only
    // reason to refuse it.
    std::string huge = xml;
    huge.insert(huge.find("<key>"), "<key>Padding</key><string>" +
                                        std::string(BundleReader::maximumFileBytes, 'x') + "</string>");
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"truncated XML", xml.substr(0, xml.size() / 2)},
        {"truncated binary", binary.substr(0, binary.size() - 10)},
        {"binary header only", "bplist00"},
        {"garbage", "\x00\x01\x02 not a property list"},
        {"top level is a list", propertyList::toXML(PlistValue(PlistArray{"CFBundleExecutable"}))},
        {"top level is a text", propertyList::toXML(PlistValue("text"))},
        {"larger than the limit", huge},
        {"XML nested 100000 deep", nestedXML(100000)},
        {"binary that multiplies to 10^8 nodes", multiplyingBinaryPlist(4, 100)},
    };
    for (const auto& c : cases) {
        const auto url =
            writeBundle(folder, "Broken" + std::to_string(++count) + ".vst3", "", "X", thinMachO(cpuARM64));
        // The list is written separately because writeBundle skips an empty one, and the "empty"
        // case needs a file of zero bytes, not a missing file. The counter was already raised
        // above and must not be raised again, or the list would land in another bundle.
        folder.writeFile("Broken" + std::to_string(count) + ".vst3/Contents/Info.plist", c.contents);
        const auto started = std::chrono::steady_clock::now();
        const BundleRecord record = read(url);
        // A reader that expands shared references one by one would still finish in the end, so the
        // time limit is what catches it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
        EXPECT_FALSE(record.hasInfoPlist) << c.name;
        // An arm64 executable called X is present, but without a readable dictionary nothing names
        // it.
        EXPECT_FALSE(record.hasExecutable) << c.name;
        EXPECT_FALSE(record.bundleID.has_value()) << c.name;
    }
}

TEST_F(BundleReaderTest, PropertyListsThatAreNotFilesAreNotRead) {
    folder.makeFolder("Folder.vst3/Contents/Info.plist");
    folder.makeFolder("Pipe.vst3/Contents");
    // Opening a pipe for reading normally waits until something opens it for writing, so a reader
    // that does not check the file type first would hang here. The test stops if the pipe cannot
    // be made, since a missing file would satisfy the expectation below for the wrong reason.
    ASSERT_EQ(::mkfifo((folder / "Pipe.vst3/Contents/Info.plist").path().c_str(), 0644), 0);
    EXPECT_FALSE(read(folder / "Folder.vst3").hasInfoPlist);
    EXPECT_FALSE(read(folder / "Pipe.vst3").hasInfoPlist);
}

// There are no expectations on results: the test passes if the process survives. Every damaged
// input goes to all three parsers, whatever kind of seed it came from.
TEST(BundleReaderMutations, DamagedInputNeverCrashes) {
    const PlistValue dictionary =
        auDictionary({audioComponent("aufx", "Vlcp", "Krvn", "Korvane: Velvet Comp")});
    const std::string seeds[] = {
        propertyList::toXML(dictionary),
        propertyList::toBinary(dictionary),
        universalMachO({cpuARM64, cpuX86_64}, true),
        moduleInfo({"0123456789abcdef0123456789ABCDEF"}),
    };
    // The fixed seed makes each run produce the same inputs, so a crash can be repeated.
    std::mt19937_64 random(20240611);
    for (int round = 0; round < 4000; ++round) {
        // Round robin gives each of the four seeds 1000 rounds. The 4 must match the length of the
        // array.
        std::string input = seeds[round % 4];
        // Between one and six changes are made. The loop also ends once a cut has emptied the
        // input, because the remainder by a size of zero below would be undefined.
        for (int change = 1 + static_cast<int>(random() % 6); change > 0 && !input.empty(); --change) {
            const std::size_t at = random() % input.size();
            switch (random() % 3) {
            case 0:
                input[at] = static_cast<char>(random());
                break;
            case 1:
                // The position is below the current size, so this always shortens the input, and a
                // position of 0 empties it.
                input.resize(at);
                break;
            default:
                input.insert(at, 1, static_cast<char>(random()));
            }
        }
        // Each must return; what they find does not matter here.
        (void)propertyList::parse(input);
        (void)MachOHeader::architectures(input);
        (void)BundleReader::vst3ClassIDsInText(input);
    }
}

} // namespace
} // namespace td
