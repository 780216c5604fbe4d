/*
 * Checks the small value types that the rest of the core builds on, in two groups. The first
 * covers formats, bundle records, data items and scan results: their text forms, derived values
 * and fixed orders. The second covers helpers made for speed, namely grouping by hash, comparing
 * text by its head, numbering texts and slicing record lists. These are mostly tested against a
 * simpler way to the same answer, so that a shortcut cannot change a result unnoticed.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/DataItem.hpp"
#include "TDCore/Records/HashGroups.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDCore/Records/RawValueJSON.hpp"
#include "TDCore/Records/RecordList.hpp"
#include "TDCore/Records/RepeatedHashGroups.hpp"
#include "TDCore/Records/TextHead.hpp"
#include "TDCore/Records/TextNumbers.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

// Both tables depend on the declaration order of the enum, so a new or moved format has to be
// entered here at the same position. The JSON form is the raw value in quotes and has to survive
// the way there and back.
TEST(PluginFormat, TextValuesAndExtensionsInDeclarationOrder) {
    const auto formats = allCases<PluginFormat>();
    ASSERT_EQ(formats.size(), 5U);
    const char* texts[] = {"AU", "VST", "VST3", "AAX", "CLAP"};
    const char* extensions[] = {"component", "vst", "vst3", "aaxplugin", "clap"};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(rawValue(formats[i]), texts[i]);
        EXPECT_EQ(bundleExtension(formats[i]), extensions[i]);
        EXPECT_EQ(scansSubfolders(formats[i]), formats[i] != PluginFormat::au);
        EXPECT_EQ(nlohmann::json(formats[i]).dump(), std::string("\"") + texts[i] + "\"");
        EXPECT_EQ(nlohmann::json::parse(std::string("\"") + texts[i] + "\"").get<PluginFormat>(), formats[i]);
    }
}

// Raw values are identifiers, not user input: no trimming and no folding of case. The two ways of
// parsing fail differently, fromRawValue with nullopt and the JSON conversion with an exception,
// so callers of each must be ready for its kind.
TEST(PluginFormat, ParsingIsExactAndCaseSensitive) {
    const struct {
        const char* text;
        std::optional<PluginFormat> expected;
    } cases[] = {{"AU", PluginFormat::au},    {"au", std::nullopt},   {"Au", std::nullopt},
                 {" AU", std::nullopt},       {"Vst3", std::nullopt}, {"", std::nullopt},
                 {"CLAP", PluginFormat::clap}};
    for (const auto& c : cases) {
        EXPECT_EQ(fromRawValue<PluginFormat>(c.text), c.expected) << "'" << c.text << "'";
    }
    EXPECT_THROW((void)nlohmann::json::parse("\"vst\"").get<PluginFormat>(), nlohmann::json::exception);
    EXPECT_EQ(fromRawValue<RootScope>("user"), RootScope::user);
    EXPECT_EQ(fromRawValue<RootScope>("System"), std::nullopt);
    EXPECT_EQ(fromRawValue<BundleState>("legacyDisabled"), BundleState::legacyDisabled);
    EXPECT_EQ(fromRawValue<Arch>("x86_64"), Arch::x86_64);
}

// At most one of the two functions accepts a name: a disabled file is not a plug-in file, and the
// reverse. An empty stem is still a match, so ".vst3" gives "" and not nullopt, and callers have
// to tell the two apart. The byte FF is not valid UTF-8 and must pass through unchanged.
TEST(PluginFormat, StemsKeepTheFileNamesCase) {
    const struct {
        PluginFormat format;
        const char* name;
        std::optional<std::string> pluginStem;
        std::optional<std::string> disabledStem;
    } cases[] = {
        {PluginFormat::vst3, "Foo.VST3", "Foo", std::nullopt},
        {PluginFormat::vst3, "Foo.Vst3.Disabled", std::nullopt, "Foo"},
        {PluginFormat::vst3, "Foo.vst3.disabled", std::nullopt, "Foo"},
        {PluginFormat::vst3, ".vst3", "", std::nullopt},
        {PluginFormat::vst3, "Foo.vst", std::nullopt, std::nullopt},
        {PluginFormat::vst, "Foo.vst3", std::nullopt, std::nullopt},
        {PluginFormat::au, "Big Synth.component", "Big Synth", std::nullopt},
        {PluginFormat::aax, "\xC3\x89t\xC3\xA9.AAXPlugin", "\xC3\x89t\xC3\xA9", std::nullopt},
        {PluginFormat::clap, "Bad\xFF.clap", "Bad\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stemOfPluginFileName(c.format, c.name), c.pluginStem) << c.name;
        EXPECT_EQ(stemOfDisabledFileName(c.format, c.name), c.disabledStem) << c.name;
    }
}

using testing::Bundle;

const std::string vst3 = "/Plug-Ins/VST3/";

TEST(BundleRecord, DerivedValues) {
    // A plug-in needs a stem, a property list and an executable. Intel-only means that
    // architectures are known and arm64 is not among them: an unknown architecture alone counts,
    // whereas an empty list says nothing and gives false.
    const struct {
        const char* name;
        BundleRecord record;
        bool isPlugin;
        bool isIntelOnly;
    } cases[] = {
        {"universal", Bundle(vst3 + "A.vst3").archs({Arch::arm64, Arch::x86_64}), true, false},
        {"intel pair", Bundle(vst3 + "A.vst3").archs({Arch::x86_64, Arch::i386}), true, true},
        {"no executable read", Bundle(vst3 + "A.vst3").archs({}), true, false},
        {"other only", Bundle(vst3 + "A.vst3").archs({Arch::other}), true, true},
        {"empty stem", Bundle(vst3 + "A.vst3").stem(""), false, false},
        {"no property list", Bundle(vst3 + "A.vst3").noInfoPlist(), false, false},
        {"no executable", Bundle(vst3 + "A.vst3").noExecutable(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record.isPlugin(), c.isPlugin) << c.name;
        EXPECT_EQ(c.record.isIntelOnly(), c.isIntelOnly) << c.name;
    }

    // The version is worked out from rawVersion at each call, so changing the field on the same
    // record changes the answer. Text without a number, like "beta", gives no version.
    BundleRecord versioned = Bundle(vst3 + "A.vst3");
    EXPECT_FALSE(versioned.version());
    versioned.rawVersion = "1.2.3";
    EXPECT_EQ(versioned.version(), Version({1, 2, 3}));
    versioned.rawVersion = "beta";
    EXPECT_FALSE(versioned.version());
    EXPECT_EQ(versioned.id(), "/Plug-Ins/VST3/A.vst3");
}

// Filled in a different order from the one expected, to show that all() goes by list, plug-ins
// first, then disabled, then unused, and not by the time of insertion.
TEST(ScanResult, AllListsBundlesInOrderWithoutDataItems) {
    ScanResult result;
    result.unused.push_back(Bundle(vst3 + "C.vst3"));
    result.plugins.push_back(Bundle(vst3 + "A.vst3"));
    result.legacyDisabled.push_back(Bundle(vst3 + "B.vst3.disabled"));
    result.dataItems.push_back(
        DataItem{FileURL("/Plug-Ins/VST3/A.data"), PluginFormat::vst3, RootScope::user});
    const auto all = result.all();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0].fileStem, "A");
    EXPECT_EQ(all[1].fileStem, "B");
    EXPECT_EQ(all[2].fileStem, "C");
}

TEST(DataItem, EqualityAndStem) {
    // The state is left to its default, which has to be something other than unused for the
    // inequality below to hold.
    const DataItem file{FileURL("/VST3/Synth.presets.xml"), PluginFormat::vst3, RootScope::user, false};
    DataItem unusedFile = file;
    unusedFile.state = BundleState::unused;
    EXPECT_NE(file, unusedFile);
    // For a file only the last extension goes. A folder has no extension to lose, so the same
    // "Synth.presets" comes back whole from a folder of that name.
    EXPECT_EQ(file.stem(), "Synth.presets");
    const DataItem folder{FileURL("/VST3/Synth.presets"), PluginFormat::vst3, RootScope::user, true};
    EXPECT_EQ(folder.stem(), "Synth.presets");
    const DataItem bare{FileURL("/VST3/License"), PluginFormat::vst3, RootScope::user, false};
    EXPECT_EQ(bare.stem(), "License");
}

TEST(HashGroups, GroupsEqualItemsInTheOrderTheyFirstAppearWhateverTheHashesShare) {
    // Items 0..7 are the letters; a at 0, 2 and 7, b at 1 and 4, c at 3 and 6, d at 5.
    const std::string letters = "abacbdca";
    // Equality decides who belongs together; a hash only narrows down the candidates. Equal items
    // must therefore have equal hashes, while different items may share one.
    const auto equal = [&](std::size_t x, std::size_t y) { return letters[x] == letters[y]; };
    using Groups = std::vector<std::vector<std::size_t>>;
    const Groups all{{0, 2, 7}, {1, 4}, {3, 6}, {5}};
    // The grouping must come out the same however good the hashes are. In the third case a and b
    // share hash 1, c and d share hash 2, and still four groups result. With a minimum size of 2
    // the lone d at index 5 is left out and the order of the others stays.
    const struct {
        const char* name;
        std::vector<std::size_t> hashes;
        std::size_t minimumSize;
        Groups groups;
    } cases[] = {
        {"one hash per letter", {1, 2, 1, 3, 2, 4, 3, 1}, 1, all},
        {"every hash the same", std::vector<std::size_t>(8, 7), 1, all},
        {"two letters share a hash", {1, 1, 1, 2, 1, 2, 2, 1}, 1, all},
        {"groups of one left out", std::vector<std::size_t>(8, 7), 2, {{0, 2, 7}, {1, 4}, {3, 6}}},
        {"no items", {}, 1, {}},
    };
    for (const auto& c : cases) {
        const auto groups = HashGroups::of(c.hashes, equal, c.minimumSize);
        Groups found;
        for (std::size_t group = 0; group < groups.size(); ++group) {
            // A group is a range of item indexes, copied into a vector here so that it can be
            // compared with the table.
            found.emplace_back(groups.begin(group), groups.end(group));
        }
        EXPECT_EQ(found, c.groups) << c.name;
    }
}

TEST(RepeatedHashGroups, FindsTheGroupsOfTwoOrMoreThatHashGroupsFinds) {
    // Item i stands for the value values[i]; the hashes tell values apart more or less well.
    const auto groupsOf = [](const HashGroups& groups) {
        std::vector<std::vector<std::size_t>> out;
        for (std::size_t group = 0; group < groups.size(); ++group) {
            out.emplace_back(groups.begin(group), groups.end(group));
        }
        return out;
    };
    // A fixed start value makes the same sequence on each run, so a failure can be repeated. The
    // arithmetic is unsigned and wraps by definition. The low bits of such a generator repeat
    // after short periods, so they are shifted away before the remainder is taken.
    std::vector<std::uint32_t> many(5000);
    std::uint32_t state = 12345;
    for (auto& value : many) {
        state = state * 1103515245U + 12345U;
        value = (state >> 8U) % 4000U; // about a fifth of the values are met again
    }
    const struct {
        const char* name;
        std::vector<std::uint32_t> values;
        // A plain function pointer is enough because none of the lambdas captures anything. The
        // factor 2654435761 is odd, so multiplying by it modulo 2^32 maps distinct values to
        // distinct hashes, whereas v % 64 packs up to 4000 values into 64 hashes and leaves most
        // of the work to the equality test.
        std::uint32_t (*hash)(std::uint32_t);
        bool grouped;
    } cases[] = {
        {"one hash per value", {5, 1, 5, 3, 1, 9, 3, 5}, [](std::uint32_t v) { return v; }, true},
        {"every hash the same", {5, 1, 5, 3, 1, 9, 3, 5}, [](std::uint32_t) { return 7U; }, true},
        {"values sharing hashes", {5, 1, 5, 3, 1, 9, 3, 5}, [](std::uint32_t v) { return v % 2; }, true},
        {"no value met twice", {4, 8, 15, 16, 23, 42}, [](std::uint32_t v) { return v; }, false},
        {"no items", {}, [](std::uint32_t v) { return v; }, false},
        {"many items, distinct hashes", many, [](std::uint32_t v) { return v * 2654435761U; }, true},
        {"many items, few hashes", many, [](std::uint32_t v) { return v % 64; }, true},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> hashes;
        for (const auto value : c.values) {
            hashes.push_back(c.hash(value));
        }
        // HashGroups takes its hashes as std::size_t, the function under test takes 32-bit ones;
        // the values are the same.
        const std::vector<std::size_t> wide(hashes.begin(), hashes.end());
        const auto equal = [&](std::size_t a, std::size_t b) { return c.values[a] == c.values[b]; };
        // For 5, 1, 5, 3, 1, 9, 3, 5 this gives {0, 2, 7}, {1, 4} and {3, 6}; the 9 occurs once
        // and drops out.
        const auto expected = groupsOf(HashGroups::of(wide, equal, 2));
        EXPECT_EQ(groupsOf(repeatedHashGroups(hashes, equal)), expected) << c.name;
        // Keeps the comparison above from passing merely because both sides came out empty.
        EXPECT_EQ(expected.empty(), !c.grouped) << c.name;
    }
}

TEST(TextHead, ComparesAndMatchesStartsAsTheBytesDo) {
    using namespace std::string_literals;
    // Lengths around the head's words and the head itself, a NUL where a shorter text's head has
    // its padding, and bytes above 0x7F, which must not count as negative.
    const std::vector<std::string> texts{
        "",
        "a",
        "abcdefg",
        "abcdefgh",
        "abcdefghi",
        "abcdefgh\0"s,
        "abcdefghijklmno",
        "abcdefghijklmnop",
        "abcdefghijklmnopq",
        "abcdefghijklmnopqrst",
        "abcdefghijklmnopqrsu",
        "abcdefghijklmnoq",
        "abc\xc3\xa9",
        "abd",
        "b",
    };
    // Pairs each text with every other and with itself, in both orders, so that less, equal and
    // greater all occur, as do prefixes longer than the text.
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            const TextHead headOfA(a);
            const TextHead headOfB(b);
            // The standard string operations serve as the reference. Each head is passed together
            // with the text it was made from; a head of some other text would make the result
            // meaningless.
            EXPECT_EQ(TextHead::compare(a, headOfA, b, headOfB), a <=> b) << a << " | " << b;
            EXPECT_EQ(TextHead::beginsWith(a, headOfA, b, headOfB), a.starts_with(b)) << a << " | " << b;
        }
    }
}

TEST(TextNumbers, NumbersTextsInTheOrderFirstAddedWhateverTheirSpelling) {
    TextNumbers numbers;
    // Looking up in an empty table must give none.
    EXPECT_EQ(numbers.find("a"), TextNumbers::none);
    // Enough texts to grow the table several times; each is found after all the others came.
    for (std::size_t n = 0; n < 200; ++n) {
        // Numbers are dense and start at 0, so the n-th new text gets n and can serve as an index.
        // Growing the table must not renumber what is already in it.
        EXPECT_EQ(numbers.add("/Folder " + std::to_string(n)), n);
    }
    for (std::size_t n = 0; n < 200; ++n) {
        EXPECT_EQ(numbers.find("/Folder " + std::to_string(n)), n);
    }
    // Gets number 200, the next after 0 to 199.
    const std::size_t composed = numbers.add("/Caf\u00e9");
    const struct {
        std::string text;
        std::size_t number;
    } cases[] = {
        {"/Cafe\u0301", composed},     // decomposed: the same text
        {"/Caf\u00e9", composed},      // added again
        {"/Cafe", TextNumbers::none},  // not the same text
        {"\u212a", TextNumbers::none}, // the Kelvin sign, canonically "K"...
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers.find(c.text), c.number) << c.text;
    }
    // The failed lookups above must not have used up a number, so "K" gets 201.
    EXPECT_EQ(numbers.add("K"), 201U);
    EXPECT_EQ(numbers.find("\u212a"), 201U); // ...found once "K" is there
    // Adding another spelling of a known text returns the old number and leaves the size at 200
    // folders, the café and "K", which makes 202.
    EXPECT_EQ(numbers.add("/Cafe\u0301"), composed);
    EXPECT_EQ(numbers.size(), 202U);
}

TEST(RecordList, ASliceSharesTheRecordsAndTheirStorageAndOutlivesTheListItWasCutFrom) {
    // Held in an optional so that the list can be destroyed in the middle of the test while its
    // slices live on.
    std::optional<RecordList> list = RecordList(std::vector<BundleRecord>{
        Bundle("/L/A.vst3"), Bundle("/L/B.vst3"), Bundle("/L/C.vst3"), Bundle("/L/D.vst3")});
    const struct {
        std::size_t first;
        std::size_t count;
        std::vector<std::string> paths;
    } cases[] = {
        {0, 4, {"/L/A.vst3", "/L/B.vst3", "/L/C.vst3", "/L/D.vst3"}},
        {1, 2, {"/L/B.vst3", "/L/C.vst3"}},
        {3, 1, {"/L/D.vst3"}},
        {2, 0, {}},
    };
    std::vector<RecordList> slices;
    for (const auto& c : cases) {
        slices.emplace_back(*list, c.first, c.count);
    }
    // Read before the reset, because the list is gone afterwards, and kept to show that the slices
    // refer to the very same storage and not to copies.
    const auto storage = list->storage();
    list.reset();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::vector<std::string> paths;
        for (const auto& record : slices[i]) {
            paths.push_back(record.url.path());
        }
        EXPECT_EQ(paths, cases[i].paths) << cases[i].first << "+" << cases[i].count;
        EXPECT_EQ(slices[i].size(), cases[i].count);
        // Holds for the slice of length 0 as well: it has no records but still belongs to the
        // storage.
        EXPECT_EQ(slices[i].storage(), storage);
    }
    // Indexes count from the start of the slice. This one begins at record 1, so its index 1 is
    // record 2 of the list.
    EXPECT_EQ(slices[1][1].url.path(), "/L/C.vst3");
    EXPECT_TRUE(RecordList().storage() == nullptr);
}

} // namespace
} // namespace td
