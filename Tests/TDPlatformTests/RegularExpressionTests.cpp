/*
 * Tests the regular expression wrapper and the character classes that work on UTF-8 text. Matches
 * and groups are reported as byte offsets into the original text, also when it holds multi-byte
 * letters or bytes that are not UTF-8. Two tests guard the cost of a search: runaway backtracking
 * must end early and drop the rest, while a large ordinary text must be searched to its end.
 */
#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/RegularExpression.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace td {
namespace {

TEST(RegularExpression, ReplacesEveryMatchByByteOffsets) {
    const RegularExpression digits("[0-9]+");
    EXPECT_EQ(digits.replacingMatches("a1b22c333", "#"), "a#b#c#");
    const auto ranges = digits.matchRanges("é12ü3");
    ASSERT_EQ(ranges.size(), 2U);
    // Ranges are half open and count bytes: "é" takes 0 and 1, "12" is 2 to 4, "ü" takes 4 and 5,
    // and "3" is 6 to 7.
    EXPECT_EQ(ranges[0], (std::pair<std::size_t, std::size_t>{2, 4}));
    EXPECT_EQ(ranges[1], (std::pair<std::size_t, std::size_t>{6, 7}));
}

TEST(RegularExpression, LeavesInvalidUTF8OutsideMatchesAlone) {
    const RegularExpression suffix(R"((?i)\s*\(mono\)$)");
    const std::string name = "Foo\xFF\xFE (MONO)";
    // The blank goes too, through \s*, but the two invalid bytes before it must come back
    // unchanged, not as replacement characters.
    EXPECT_EQ(suffix.replacingMatches(name, ""), "Foo\xFF\xFE");
}

TEST(RegularExpression, ReportsCaptureGroupsAsByteRanges) {
    const RegularExpression entry(R"(v([0-9]+)(?:-(beta))?)");
    const std::string text = "é v12 v3-beta";
    const auto all = entry.matches(text);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].group(text, 0), "v12");
    EXPECT_EQ(all[0].group(text, 1), "12");
    // A group that took no part has no range, yet group() gives empty text for it, so only the
    // range tells it from a group that matched nothing.
    EXPECT_FALSE(all[0].groups[2].has_value());
    EXPECT_EQ(all[0].group(text, 2), "");
    EXPECT_EQ(all[1].group(text, 2), "beta");
    EXPECT_EQ(all[1].start(), 7U);

    // Byte 4 lies just behind the "v" of "v12", so the search can only find "v3-beta".
    const auto later = entry.firstMatch(text, 4);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->group(text, 1), "3");
    // A start beyond the end is answered with no match, not an exception.
    EXPECT_FALSE(entry.firstMatch(text, text.size() + 1).has_value());
    EXPECT_TRUE(entry.containsMatch(text));
    EXPECT_FALSE(entry.containsMatch("no version"));
}

TEST(RegularExpression, LookBehindSeesTheTextBeforeTheStart) {
    const RegularExpression version(R"((?<![\d.])1\.2)");
    // From byte 1 the text reads "1.2", but the look-behind still sees the "1" at byte 0 and
    // refuses it. Cutting the text at the start instead of passing an offset would lose this.
    EXPECT_FALSE(version.firstMatch("11.2", 1).has_value());
    EXPECT_TRUE(version.firstMatch("x 1.2", 1).has_value());
}

TEST(RegularExpression, ASearchThatBacktracksTooLongFindsNothingMore) {
    // Each of these backtracks over the run for minutes to years when nothing stops it.
    const std::string run(64, 'a');
    const std::string dotted = [] {
        std::string text;
        for (int i = 0; i < 50000; ++i) {
            text += "1.";
        }
        return text;
    }();
    // When the search gives up at the run, earlier matches stay and later ones are lost, even easy
    // ones: "1;" and "2;" are found, "3;" is not. The "c" and the "2.0;" behind their runs are
    // missed the same way.
    const struct {
        const char* name;
        const char* pattern;
        std::string text;
        std::vector<std::string> matches;
    } cases[] = {
        {"nested repetition without its last letter", "(a+)+b", run, {}},
        {"a match behind the run counts as none", "(a+)+b|c", run + "c", {}},
        {"matches before the run stay", "[0-9];|(a+)+b", "1;2;" + run + "3;", {"1;", "2;"}},
        {"a long dotted run without its ending", R"(([0-9]+(?:\.[0-9]+)+)\s*;)", dotted + "x 2.0;", {}},
    };
    for (const auto& c : cases) {
        const RegularExpression expression(c.pattern);
        std::vector<std::string> found;
        for (const auto& match : expression.matches(c.text)) {
            found.emplace_back(match.group(c.text, 0));
        }
        EXPECT_EQ(found, c.matches) << c.name;
        EXPECT_EQ(expression.containsMatch(c.text), !c.matches.empty()) << c.name;
        EXPECT_EQ(expression.firstMatch(c.text).has_value(), !c.matches.empty()) << c.name;
    }
    const RegularExpression dropped("[0-9];|(a+)+b");
    // Replacement follows the same rule: the text from the run on is copied as it stands.
    EXPECT_EQ(dropped.replacingMatches("1;2;" + run + "3;", "#"), "##" + run + "3;");
}

TEST(RegularExpression, AReadOfALargeTextFindsEveryMatch) {
    // 8 MiB crowded with versions, as large as the pages that are searched get.
    const std::string piece = "v1.2.3 ; 2024.01.15, 10.0.0.1 ";
    std::string text;
    std::size_t pieces = 0;
    // A piece is 30 bytes, so 279620 whole pieces fit and none is cut, which keeps the expected
    // counts exact.
    for (; text.size() + piece.size() <= 8 * 1024 * 1024; ++pieces) {
        text += piece;
    }
    // Only "1.2.3 ;" has a semicolon after its digits, hence one match in each piece. The second
    // pattern finds "v1", "2024" and "10.0", hence three.
    EXPECT_EQ(RegularExpression(R"(([0-9]+(?:\.[0-9]+)+)\s*;)").matchRanges(text).size(), pieces);
    EXPECT_EQ(RegularExpression("(?i)v1|2024|download|release notes|10\\.0").matchRanges(text).size(),
              3 * pieces);
}

TEST(RegularExpression, RefusesAPatternThatDoesNotCompile) {
    EXPECT_THROW(RegularExpression("(unclosed"), std::invalid_argument);
}

TEST(CharacterProperties, DecideByTheFirstScalar) {
    EXPECT_TRUE(text::isLetterOrNumber("a"));
    // An "e" followed by a combining accent is two scalars; the "e" decides.
    EXPECT_TRUE(text::isLetterOrNumber("e\xCC\x81"));
    EXPECT_TRUE(text::isLetterOrNumber("\xD9\xA3")); // Arabic-Indic three
    EXPECT_FALSE(text::isLetterOrNumber("-"));
    EXPECT_FALSE(text::isLetterOrNumber("\xC2\xA9")); // ©
    // A byte that is not UTF-8 belongs to no class and must not raise an error.
    EXPECT_FALSE(text::isLetterOrNumber("\xFF"));
    EXPECT_TRUE(text::isWhitespace("\r\n"));
    EXPECT_TRUE(text::isWhitespace("\xC2\xA0"));     // no-break space
    EXPECT_TRUE(text::isWhitespace("\xE2\x80\xA8")); // line separator
    EXPECT_FALSE(text::isWhitespace("_"));
    EXPECT_TRUE(text::isNumber("\xD9\xA3"));
    EXPECT_TRUE(text::isNumber("\xC2\xBD")); // ½
    EXPECT_FALSE(text::isNumber("a"));
    EXPECT_TRUE(text::isControlOrLineSeparator("\t"));
    EXPECT_TRUE(text::isControlOrLineSeparator("\xE2\x80\xA9")); // paragraph separator
    EXPECT_FALSE(text::isControlOrLineSeparator(" "));
}

} // namespace
} // namespace td
