/*
 * Checks the reading of single hex digits and the decoding of whole strings, where a malformed
 * escape is kept as text instead of being an error.
 */
#include "TDPlatform/PercentEscapes.hpp"

#include <gtest/gtest.h>
#include <string>

namespace td {
namespace {

TEST(PercentEscapes, HexValueReadsDigitsOfEitherCaseOnly) {
    EXPECT_EQ(text::hexValue('0'), 0);
    EXPECT_EQ(text::hexValue('9'), 9);
    EXPECT_EQ(text::hexValue('a'), 10);
    EXPECT_EQ(text::hexValue('F'), 15);
    // Most of these sit just outside the digit and letter ranges, such as '/' before '0' and '@'
    // before 'A'.
    for (const char c : {'g', 'G', '/', ':', '@', '`', ' ', '%', '\0', '\xC3'}) {
        EXPECT_EQ(text::hexValue(c), -1) << static_cast<int>(c);
    }
}

TEST(PercentEscapes, DecodesEscapesAndLeavesAStrayPercentAsItIs) {
    const struct {
        const char* input;
        std::string decoded;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"A%20b%2fc%2F", "A b/c/"},
        {"%41", "A"},
        {"%e2%82%AC", "\xE2\x82\xAC"},
        {"x%00y", std::string("x\0y", 3)},
        {"100%", "100%"},
        {"%4", "%4"},
        {"a%zz", "a%zz"},
        {"%4g%41", "%4gA"},
        {"%%41", "%A"},
        {"%2541", "%41"},
    };
    // Decoding is a single pass, so "%2541" gives "%41", not "A". A failed escape gives up only
    // its percent sign: in "%%41" the second one still decodes.
    for (const auto& c : cases) {
        EXPECT_EQ(text::percentDecoded(c.input), c.decoded) << c.input;
    }
}

} // namespace
} // namespace td
