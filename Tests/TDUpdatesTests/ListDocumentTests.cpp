/*
 * Holds ListDocument against nlohmann-json, which is the reference for what counts as JSON and
 * what it means. Besides parsed and invalid there is a third status, beyondParser, for texts the
 * document does not decide itself. The first table holds texts it must decide, each compared in
 * acceptance, value and root integer; the last test holds those it must hand over.
 */
#include "TDUpdates/VersionList/JSONReading.hpp"
#include "TDUpdates/VersionList/ListDocument.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace td {
namespace {

/// The start of `text` with every byte outside printable ASCII written as \xNN, to name a case.
std::string shown(std::string_view text) {
    // Keeps failure messages short for the very long texts below. A hundred thousand brackets
    // appear as the first 60, followed by "... (100000 bytes)".
    constexpr std::size_t shownLength = 60;
    std::string out;
    for (const char c : text.substr(0, shownLength)) {
        // Without this cast a char above 0x7F can be negative; it would pass for a value below
        // 0x20 and print with more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            // Room for the backslash, the "x", two hex digits and the closing NUL; a line break
            // becomes \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (text.size() > shownLength) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

/// Whether nlohmann-json reads `text`, and the document reads it the same, to the same value and
/// with the same integer at its root.
void expectSameAsNlohmann(std::string_view text) {
    const auto reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const ListDocument document(text);
    // beyondParser leaves open whether the text is JSON, so a text with that status does not
    // belong in the table. It is ruled out first, so that the next line compares a real decision.
    ASSERT_NE(document.status(), ListDocument::Status::beyondParser) << shown(text);
    ASSERT_EQ(document.status() == ListDocument::Status::parsed, !reference.is_discarded()) << shown(text);
    if (!reference.is_discarded()) {
        // Compares the written text and not the values, which is stricter. For nlohmann-json 100
        // equals 100.0 and 0.0 equals -0.0, but they are written differently, so a number read as
        // the wrong kind or with a lost sign is caught.
        EXPECT_EQ(document.root().toNlohmann().dump(), reference.dump()) << shown(text);
        // Both sides go through the same integer() question, so 1e2 and 100 must be told apart in
        // the same way by either reader.
        EXPECT_EQ(document.root().integer(), strictjson::NlohmannValue(reference).integer()) << shown(text);
    }
}

TEST(ListDocument, ReadsExactlyWhatNlohmannJSONReads) {
    // 18446744073709551615 is the largest unsigned 64-bit integer and is still decided here; one
    // more belongs to the last test. The literal "12\0" is split before the "3", which would
    // otherwise become part of the octal escape and leave no NUL byte in the text.
    const std::string_view texts[] = {
        "null",
        "true",
        "false",
        "0",
        "-0",
        "-0.0",
        "7",
        "-12",
        "100",
        "1e2",
        "1E5",
        "1e+2",
        "1.5",
        "-0.25e-3",
        "1e308",
        "1.7e308",
        "1.7976931348623158e308",
        "1e-400",
        "1e-99999",
        "0.0000e99999",
        "2.4703282292062328e-324",
        "99999999999999999999.5",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "18446744073709551615",
        R"("")",
        R"("plain")",
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u00e9\u00E9")",
        R"("\ud83c\udfb9")",
        R"("\u0000")",
        "\"Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x99\xab \xf0\x9f\x8e\xb9\"",
        "\"\xf4\x8f\xbf\xbf\"",
        "[]",
        "{}",
        "[1,[2,[3]],{\"a\":{}}]",
        R"({"a":1,"b":[true,null],"c":{"d":"e"}})",
        R"({"a\u0000b":1})",
        " \t\r\n[ 1 , 2 ] \n",
        "\xEF\xBB\xBF{\"a\":1}",
        "\xEF\xBB\xBF 7",
        R"({"a":1,"a":2})",
        R"({"a":1,"\u0061":2})",
        // Not JSON.
        "",
        " ",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\xEF\xBB\xBF{}",
        " \xEF\xBB\xBF{}",
        "nul",
        "True",
        "tru",
        "[true1]",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\"}",
        "{\"a\" 1}",
        "{a:1}",
        "[1 2]",
        ".5",
        "+1",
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
        "{\"\xff\":1}",
        "[\"a\",\"b\xfe\"]",
        "\xEF\xBB{}",
        "\f[]",
        "[1]\v",
        "/* c */ 1",
        "[1] // c",
        // A NUL byte ends the text, whatever follows it.
        std::string_view("[1]\0", 4),
        std::string_view("[1] \0 x", 6),
        std::string_view("[1]\0\xff", 5),
        std::string_view("12\0"
                         "3",
                         4),
        std::string_view("[1,\0]", 5),
        std::string_view("\"a\0b\"", 5),
        std::string_view("\0[1]", 4),
        std::string_view("\xEF\xBB\xBF\0", 4),
    };
    for (const auto text : texts) {
        expectSameAsNlohmann(text);
    }
}

// The second "a" is spelled with an escape. Names are compared after decoding, so it still
// replaces the first one in a lookup, and forEachMember passes on the decoded name.
TEST(ListDocument, MembersAreReadAsTheirLastOccurrence) {
    const ListDocument document(R"({"a":1,"b":{"c":[1,2]},"\u0061":"two"})");
    ASSERT_EQ(document.status(), ListDocument::Status::parsed);
    const auto root = document.root();
    EXPECT_EQ(root.member("a")->string(), "two");
    EXPECT_EQ(root.member("b")->member("c")->isArray(), true);
    EXPECT_FALSE(root.member("c"));
    // The value of "c" is an array, which has no members: the lookup gives an empty result and no
    // error.
    EXPECT_FALSE(root.member("b")->member("c")->member("x"));
    std::vector<std::string> names;
    root.forEachMember([&](std::string_view name, const ListDocument::Value&) { names.emplace_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a"}));
}

// beyondParser tells the caller to ask nlohmann-json, and says nothing about whether the text is
// valid. Taking it for invalid would lose good lists, since an integer beyond 64 bits, for
// example, is read by nlohmann-json as a double.
TEST(ListDocument, LeavesDeepNestingAndIntegersBeyond64BitsToNlohmannJSON) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Exactly maximumDepth levels are still parsed; the first entry of the table below, one level
    // deeper, is not.
    EXPECT_EQ(ListDocument(nested(ListDocument::maximumDepth)).status(), ListDocument::Status::parsed);
    // Unbalanced, however deep: no JSON.
    EXPECT_EQ(ListDocument(std::string(100000, '[')).status(), ListDocument::Status::invalid);
    // Malformed numbers such as "01" or "-" get the same status as numbers that are merely too
    // large, so the two kinds cannot be told apart here. The integers in the table lie just past
    // the limits, one above the largest unsigned and one below the smallest signed 64-bit value,
    // and a 1 with 310 zeros is too large even for a double.
    const std::string texts[] = {
        nested(ListDocument::maximumDepth + 1),
        "18446744073709551616",
        "-9223372036854775809",
        R"({"a":[123456789012345678901234567890]})",
        // Any other number the parser refuses, which nlohmann-json refuses too.
        "1e309",
        "-1e309",
        "1.7976931348623159e308",
        "0.001e99999",
        "8888e888888888888888888888",
        "1" + std::string(310, '0'),
        "01",
        "-",
        "[1.]",
        "1e",
        "0x10",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(ListDocument(text).status(), ListDocument::Status::beyondParser) << shown(text);
    }
}

} // namespace
} // namespace td
