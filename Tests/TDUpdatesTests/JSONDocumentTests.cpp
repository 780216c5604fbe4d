/*
 * Holds JSONDocument against nlohmann-json as the reference: over a table of texts both have to
 * accept the same ones and give equal values. Two further tests cover what the comparison leaves
 * out, namely how repeated members are looked up and listed, and the nesting depth at which the
 * document gives up with a status of its own.
 */
#include "TDUpdates/VersionList/JSONDocument.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

/// Whether nlohmann-json reads `text`, and the document reads it the same, to the same value.
void expectSameAsNlohmann(std::string_view text) {
    // The last argument turns exceptions off, so a text that is not JSON gives a discarded value
    // to test for.
    const auto reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const auto document = JSONDocument::parse(text);
    // tooDeep does not say whether the text is JSON, so it could not be compared with the
    // reference. A failed ASSERT leaves only this function, and the remaining texts are still
    // checked.
    ASSERT_NE(document.status(), JSONDocument::Status::tooDeep) << text;
    ASSERT_EQ(document.status() == JSONDocument::Status::parsed, !reference.is_discarded()) << text;
    if (!reference.is_discarded()) {
        EXPECT_EQ(document.root().toNlohmann(), reference) << text;
    }
}

// The numbers near the range of a double matter most: 1e-400 shrinks to zero and is read,
// 0.0000e99999 is zero whatever its exponent, but 1e309 and 0.001e99999 are too large and are
// refused.
TEST(JSONDocument, ReadsExactlyWhatNlohmannJSONReads) {
    // Texts with a NUL byte give their length, because a plain literal would end at that byte. The
    // literal with "\x9f" is split before the "e", which would otherwise be taken as another hex
    // digit of the escape.
    const std::string_view texts[] = {
        "null",
        "true",
        "false",
        "0",
        "-0",
        "7",
        "-12",
        "1.5",
        "-0.25e-3",
        "1e308",
        "1.7e308",
        "1e309",
        "-1e309",
        "8888e888888888888888888888",
        "1e-400",
        "1e-99999",
        "0.0000e99999",
        "0.001e99999",
        "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000",
        "1E5",
        "1e+2",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "18446744073709551616",
        R"("")",
        R"("plain")",
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u00e9\u00E9")",
        R"("\ud83c\udfb9")",
        R"("\u0000")",
        "\"Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x99\xab \xf0\x9f\x8e\xb9\"",
        "[]",
        "{}",
        "[1,[2,[3]],{\"a\":{}}]",
        R"({"a":1,"b":[true,null],"c":{"d":"e"}})",
        " \t\r\n[ 1 , 2 ] \n",
        "\xEF\xBB\xBF{\"a\":1}",
        R"({"a":1,"a":2})",
        // Not JSON.
        "",
        " ",
        "nul",
        "True",
        "tru",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\"}",
        "{\"a\" 1}",
        "{a:1}",
        "[1 2]",
        "01",
        "-",
        "1.",
        ".5",
        "1e",
        "+1",
        "0x10",
        "1 2",
        "[1]]",
        "[[1]",
        "{\"a\":1}}",
        "'a'",
        "NaN",
        "\"unterminated",
        "\"tab\there\"",
        "\"line\nbreak\"",
        R"("\x41")",
        R"("\u00G1")",
        R"("\u12")",
        R"("\ud83c")",
        R"("\udfb9")",
        R"("\ud83c\u0041")",
        R"("\ud83cx")",
        "\"\xc0\x80\"",
        "\"\xc3\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xff\"",
        "\"\x80\"",
        "\"\xe0\x9f\xbf\"",
        "\"\xf0\x8f\xbf\xbf\"",
        "\xEF\xBB{}",
        "\f[]",
        "[1]\v",
        "/* c */ 1",
        "[1] // c",
        std::string_view("[1]\0", 4),
        std::string_view("[1] \0 x", 6),
        std::string_view("[1,\0]", 5),
        std::string_view("\"a\0b\"", 5),
    };
    for (const auto text : texts) {
        expectSameAsNlohmann(text);
    }
}

// Looking up "a" gives the later value, "two", as nlohmann-json does when a name is repeated.
// Walking the members shows both, in the order of the text, so a caller of forEachMember has to
// deal with repeats itself.
TEST(JSONDocument, MembersAreReadAsTheirLastOccurrence) {
    const auto document = JSONDocument::parse(R"({"a":1,"b":{"c":[1,2]},"a":"two"})");
    ASSERT_EQ(document.status(), JSONDocument::Status::parsed);
    const auto root = document.root();
    EXPECT_EQ(root.member("a")->string(), "two");
    EXPECT_EQ(root.member("b")->member("c")->isArray(), true);
    EXPECT_FALSE(root.member("c"));
    // Asking an array for a member gives nothing and does not fail, so lookups can be chained
    // without testing the kind of value first.
    EXPECT_FALSE(root.member("b")->member("c")->member("x"));
    std::vector<std::string> names;
    root.forEachMember([&](std::string_view name, const JSONDocument::Value&) { names.emplace_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a"}));
}

// The limit is inclusive: exactly maximumDepth levels are parsed and one more is tooDeep.
TEST(JSONDocument, ReportsNestingBeyondItsDepth) {
    // Opens and closes the same number of arrays, so nested(3) is "[[[]]]" and depth is the only
    // thing that can be wrong with it.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(JSONDocument::parse(nested(JSONDocument::maximumDepth)).status(), JSONDocument::Status::parsed);
    EXPECT_EQ(JSONDocument::parse(nested(JSONDocument::maximumDepth + 1)).status(),
              JSONDocument::Status::tooDeep);
    // The brackets are never closed, yet the answer is tooDeep and not invalid: the limit is met
    // long before the end of the text.
    EXPECT_EQ(JSONDocument::parse(std::string(100000, '[')).status(), JSONDocument::Status::tooDeep);
}

} // namespace
} // namespace td
