/*
 * Checks the property list reader from both ends. Lists written by toXML and toBinary must parse
 * back to the same values, while bytes assembled by hand in the binary, XML and old text forms
 * must give either an exact value or nothing. Two helpers build that raw input: binaryList lays
 * out a small binary list around given objects, and utf16 encodes text with an optional prefix,
 * which serves both as an object marker and as a byte-order mark. Most tests are tables of named
 * cases run through propertyList::parse, with the name printed on failure. An ASSERT on the parsed
 * result comes before it is dereferenced.
 */
#include "TDPlatform/PropertyList.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

using namespace std::string_view_literals;

// Holds one entry of each kind the tests need: string, array, nested dictionary, integer, real,
// boolean and data. The round-trip test repeats some of these values by hand, so a change here
// must be made there too.
PlistValue sampleBundleList() {
    // The data entry gives its length of 3, because a string built from the literal alone would
    // end at the leading zero byte and be empty.
    return PlistValue(PlistDictionary{
        {"CFBundleIdentifier", "com.example.synth"},
        {"CFBundleShortVersionString", "1.2.3"},
        {"AudioComponents",
         PlistArray{PlistDictionary{{"type", "aumu"}, {"subtype", "Syn1"}, {"version", 65536}}}},
        {"LSMinimumSystemVersion", 10.13},
        {"NSHighResolutionCapable", true},
        {"Icon", PlistData{std::string("\x00\x01\x02", 3)}},
    });
}

TEST(PropertyList, XMLAndBinaryFormsReadBackToTheSameValue) {
    const PlistValue value = sampleBundleList();
    // Both forms go through the same parse call, which has to tell them apart by their content.
    for (const auto& bytes : {propertyList::toXML(value), propertyList::toBinary(value)}) {
        const auto parsed = propertyList::parse(bytes);
        // The first eight bytes name the failing form: "bplist00" for binary, the start of the XML
        // declaration otherwise.
        ASSERT_TRUE(parsed) << bytes.substr(0, 8);
        EXPECT_EQ(*parsed->find("CFBundleIdentifier")->string(), "com.example.synth");
        const auto* components = parsed->find("AudioComponents")->array();
        ASSERT_NE(components, nullptr);
        EXPECT_EQ(*components->front().find("version")->integer(), 65536);
        EXPECT_EQ(*parsed->find("NSHighResolutionCapable")->boolean(), true);
        // A key that is absent gives a null pointer, which is why the lookups above may only be
        // dereferenced for keys known to be there.
        EXPECT_EQ(parsed->find("Missing"), nullptr);
    }
}

TEST(PropertyList, InputThatIsNotAPropertyListYieldsNothing) {
    const std::string xml = propertyList::toXML(sampleBundleList());
    const std::string binary = propertyList::toBinary(sampleBundleList());
    // The truncated cases are cut from valid lists, so the missing part is their only fault.
    // Dropping 12 bytes from the binary one leaves 20 of its 32 trailer bytes, and the last 32
    // bytes then no longer line up as a trailer.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello world"},
        {"truncated XML", xml.substr(0, xml.size() / 2)},
        {"truncated binary", binary.substr(0, binary.size() - 12)},
        {"binary magic only", "bplist00"},
        {"unclosed dict", "<?xml version=\"1.0\"?><plist><dict><key>a</key>"},
        {"NUL bytes", std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(propertyList::parse(c.bytes)) << c.name;
    }
}

TEST(PropertyList, DeepNestingIsRefusedWithoutCrashing) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // The arrays are balanced and the document is closed, so the depth, ten above the limit, is
    // the only reason to refuse it.
    const int depth = propertyList::maximumDepth + 10;
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    xml += "</plist>";
    EXPECT_FALSE(propertyList::parse(xml));
}

/// A binary list of the given objects (each its marker and bytes, references one byte wide),
/// the first one at the top.
std::string binaryList(const std::vector<std::string>& objects) {
    // The header takes 8 bytes, so the first object sits at offset 8. Objects of 3, 2 and 2 bytes
    // get the offsets 8, 11 and 13, the offset table starts at 15, and the whole list is 15 + 3 +
    // 32 = 50 bytes long.
    std::string out = "bplist00";
    std::string offsets;
    for (const auto& object : objects) {
        // The offset is taken before the object is appended, so it points at the object's marker.
        // It is stored in one byte, so objects and header together must stay below 256 bytes.
        offsets.push_back(static_cast<char>(out.size()));
        out += object;
    }
    const auto tableOffset = static_cast<char>(out.size());
    out += offsets;
    // The trailer's numbers of eight bytes are big-endian, so a small count or offset goes into
    // the last byte of its field, 15 or 31. Bytes 16 to 23, left at zero, make object 0 the top
    // one.
    std::string trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = tableOffset;
    return out + trailer;
}

/// `before`, then `units` as big-endian UTF-16.
std::string utf16(std::u16string_view units, std::string_view before = {}) {
    // `before` is copied as it is and not widened to two bytes, so it can carry a marker byte or a
    // byte-order mark. For example, U+00E9 after "\x61" gives the bytes 61 00 E9.
    std::string out(before);
    for (const char16_t unit : units) {
        out.push_back(static_cast<char>(unit >> 8U));
        out.push_back(static_cast<char>(unit & 0xFFU));
    }
    return out;
}

TEST(PropertyList, BinaryKeysThatLibplistCannotHandOutMakeTheListUnreadable) {
    // Marker D1 is a dictionary with one pair; its key is object 1 and its value object 2, which
    // fixes the order of the objects passed to binaryList below.
    const std::string dictionaryOfOne("\xD1\x01\x02", 3);
    const std::string value = "\x51x";
    // The low half of a string's marker is its length in units: \x62 announces two UTF-16 units,
    // \x51 one ASCII byte. A case without readKey expects the whole list to be refused, not just
    // the one entry.
    const struct {
        const char* name;
        std::string key;
        std::optional<std::string> readKey;
    } cases[] = {
        {"UTF-16 key holding U+0000", utf16(u"a\u0000"sv, "\x62"), std::nullopt},
        {"UTF-16 key of U+0000 alone", utf16(u"\u0000"sv, "\x61"), std::nullopt},
        {"UTF-16 key", utf16(u"a\u00E9", "\x62"), "a\u00E9"},
        {"ASCII key", "\x51k", "k"},
    };
    for (const auto& c : cases) {
        const auto parsed = propertyList::parse(binaryList({dictionaryOfOne, c.key, value}));
        // Comparing the two has_value results first means that parsed holds a value whenever
        // readKey does.
        ASSERT_EQ(parsed.has_value(), c.readKey.has_value()) << c.name;
        if (c.readKey) {
            EXPECT_EQ(*parsed, PlistValue(PlistDictionary{{*c.readKey, "x"}})) << c.name;
        }
    }
    // The same U+0000 that makes a list unreadable in a key is kept in a value, so the string
    // comes back two bytes long.
    const auto zeroInAValue =
        propertyList::parse(binaryList({dictionaryOfOne, "\x51k", utf16(u"a\u0000"sv, "\x62")}));
    ASSERT_TRUE(zeroInAValue);
    EXPECT_EQ(*zeroInAValue->find("k")->string(), std::string("a\0", 2));
}

TEST(PropertyList, ReadsXMLInEveryEncodingWithItsMarkAndTheOldTextForm) {
    const PlistValue expected(
        PlistDictionary{{"CFBundleIdentifier", "com.acme.synth"}, {"Name", "Caf\u00E9"}});
    const std::string xml = propertyList::toXML(expected);
    const auto encoding = xml.find("UTF-8");
    // Swaps the encoding name in the XML declaration, so that it agrees with the UTF-16 bytes made
    // below; 5 is the length of "UTF-8".
    const std::string declaredUTF16 = xml.substr(0, encoding) + "UTF-16" + xml.substr(encoding + 5);
    // The list's one non-ASCII letter, é, is two bytes in UTF-8 and one unit in UTF-16.
    std::u16string units;
    for (std::size_t i = 0; i < declaredUTF16.size(); ++i) {
        // At the accent two bytes become one unit, and the extra step of i skips the second byte.
        // Every other byte is ASCII and widens to a unit of the same value.
        const bool accent = declaredUTF16.compare(i, 2, "\u00E9") == 0;
        units.push_back(accent ? u'\u00E9' : static_cast<unsigned char>(declaredUTF16[i]));
        i += accent ? 1 : 0;
    }
    const std::string bigEndian = utf16(units);
    std::string littleEndian;
    // Swaps the bytes of each unit. The length is even because utf16 was called without a prefix.
    for (std::size_t i = 0; i < bigEndian.size(); i += 2) {
        littleEndian += bigEndian.substr(i + 1, 1) + bigEndian.substr(i, 1);
    }
    const std::string openStep = "{ CFBundleIdentifier = com.acme.synth; Name = \"Caf\\U00e9\"; }";
    // Every case has to equal the one expected value, so neither the mark, the byte order nor the
    // form may leave a trace in the strings.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 XML with its mark", "\xEF\xBB\xBF" + xml},
        {"UTF-16 XML, big-endian", "\xFE\xFF" + bigEndian},
        {"UTF-16 XML, little-endian", "\xFF\xFE" + littleEndian},
        {"XML after white space", "\n  " + xml},
        {"old text form", openStep},
        {"old text form with a mark", "\xEF\xBB\xBF" + openStep},
        {"old text form in UTF-16",
         utf16(u"{ CFBundleIdentifier = com.acme.synth; Name = \"Caf\u00E9\"; }", "\xFE\xFF")},
    };
    for (const auto& c : cases) {
        const auto parsed = propertyList::parse(c.bytes);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, expected) << c.name;
    }
    EXPECT_FALSE(propertyList::parse(utf16(u"<plist>\xD800</plist>", "\xFE\xFF"))) << "lone surrogate";
    EXPECT_FALSE(propertyList::parse("\xFF\xFE<\0p\0l")) << "odd length";
}

TEST(PropertyList, OldTextFormValues) {
    const PlistValue data(PlistData{std::string("\x0F\xA0\x11", 3)});
    // Unquoted numbers stay strings here, so 1 and "2" read alike. In the escapes, \101 is octal
    // for 65, the letter A, and \UD83D\UDE00 joins into U+1F600; half a pair becomes U+FFFD, as
    // does the octal 351. When a key is repeated the last value wins: a = 1 and then a = 3 leaves
    // 3.
    const struct {
        const char* name;
        const char* text;
        PlistValue value;
    } cases[] = {
        {"dictionary of every kind", "{ a = b; \"c d\" = ( 1, \"2\", <0fA0 11> ); e = {}; f = (); }",
         PlistDictionary{
             {"a", "b"}, {"c d", PlistArray{"1", "2", data}}, {"e", PlistDictionary{}}, {"f", PlistArray{}}}},
        {"comments", "// head\n{ /* inner */ a = b; // tail\n}", PlistDictionary{{"a", "b"}}},
        {"escapes", R"("q\"\\\n\t\101\U00e9\UD83D\UDE00")", "q\"\\\n\tA\u00E9\U0001F600"},
        {"lone surrogate and a high octal", R"('\UD800x\351')", "\uFFFDx\uFFFD"},
        {"unquoted characters", "$a_b-c/d:e.f9", "$a_b-c/d:e.f9"},
        {"trailing comma", "( a, b, )", PlistArray{"a", "b"}},
        {"key as its own value", "{ a; }", PlistDictionary{{"a", "a"}}},
        {"repeated key", "{ a = 1; b = 2; a = 3; }", PlistDictionary{{"a", "3"}, {"b", "2"}}},
        {"empty data", "< >", PlistData{}},
    };
    for (const auto& c : cases) {
        const auto parsed = propertyList::parse(c.text);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, c.value) << c.name;
    }
}

TEST(PropertyList, MalformedOldTextFormYieldsNothing) {
    // One level above the limit, with each parenthesis closed, so nothing but the depth is wrong.
    std::string deep(propertyList::maximumDepth + 1, '(');
    deep += std::string(propertyList::maximumDepth + 1, ')');
    std::string wide = "(";
    // The loop includes its upper bound and so writes maximumValues + 1 elements. The trailing
    // comma is allowed in this form, which leaves the count as the only reason to refuse the text.
    for (std::uint64_t i = 0; i <= propertyList::maximumValues; ++i) {
        wide += "a,";
    }
    wide += ")";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"missing semicolon", "{ a = b }"},
        {"unclosed dictionary", "{ a = b;"},
        {"missing comma", "( a b )"},
        {"odd data", "<0f1>"},
        {"data with a letter", "<0g>"},
        {"unterminated quote", "\"abc"},
        {"unclosed comment", "{ a = b; } /* end"},
        {"text after the value", "{ a = b; } c"},
        {"missing key", "{ = b; }"},
        {"only white space", " \n\t"},
        {"not UTF-8", "\"\xFF\""},
        {"nested too deep", deep},
        {"too many values", wide},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(propertyList::parse(c.text)) << c.name;
    }
}

} // namespace
} // namespace td
