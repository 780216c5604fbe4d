#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/RegularExpression.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace td {
namespace {

TEST(RegularExpression, ReplacesEveryMatchByByteOffsets) {
    const RegularExpression digits("[0-9]+");
    EXPECT_EQ(digits.replacingMatches("a1b22c333", "#"), "a#b#c#");
    const auto ranges = digits.matchRanges("é12ü3");
    ASSERT_EQ(ranges.size(), 2U);
    EXPECT_EQ(ranges[0], (std::pair<std::size_t, std::size_t>{2, 4}));
    EXPECT_EQ(ranges[1], (std::pair<std::size_t, std::size_t>{6, 7}));
}

TEST(RegularExpression, LeavesInvalidUTF8OutsideMatchesAlone) {
    const RegularExpression suffix(R"((?i)\s*\(mono\)$)");
    const std::string name = "Foo\xFF\xFE (MONO)";
    EXPECT_EQ(suffix.replacingMatches(name, ""), "Foo\xFF\xFE");
}

TEST(RegularExpression, RefusesAPatternThatDoesNotCompile) {
    EXPECT_THROW(RegularExpression("(unclosed"), std::invalid_argument);
}

TEST(CharacterProperties, DecideByTheFirstScalar) {
    EXPECT_TRUE(text::isLetterOrNumber("a"));
    EXPECT_TRUE(text::isLetterOrNumber("e\xCC\x81"));
    EXPECT_TRUE(text::isLetterOrNumber("\xD9\xA3")); // Arabic-Indic three
    EXPECT_FALSE(text::isLetterOrNumber("-"));
    EXPECT_FALSE(text::isLetterOrNumber("\xC2\xA9")); // ©
    EXPECT_FALSE(text::isLetterOrNumber("\xFF"));
    EXPECT_TRUE(text::isWhitespace("\r\n"));
    EXPECT_TRUE(text::isWhitespace("\xC2\xA0"));     // no-break space
    EXPECT_TRUE(text::isWhitespace("\xE2\x80\xA8")); // line separator
    EXPECT_FALSE(text::isWhitespace("_"));
}

} // namespace
} // namespace td
