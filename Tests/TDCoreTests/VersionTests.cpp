/*
 * Checks how version text is parsed and shown, and how versions are compared. Parsing yields a
 * list of 64-bit components that keeps trailing zeros, while equality, order and hash ignore them.
 * Release order and year alignment are looser comparisons built on the same components. Display
 * works on the raw text by rules of its own, so it can show text that parsing refuses.
 */
#include "TDCore/Records/Version.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace td {
namespace {

using Components = std::vector<std::int64_t>;
// The ceiling for a parsed component: a number too large for 64 bits is held at this value instead
// of wrapping or failing.
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

// Compares components rather than Version objects, because Version equality would let {1, 2} pass
// for {1, 2, 0}.
std::optional<Components> parsed(const std::string& raw) {
    const auto version = Version::parse(raw);
    return version ? std::optional(version->components()) : std::nullopt;
}

// Blanks are trimmed, one "v" or "V" is skipped, and a digit must follow at once, so "v 1.2"
// fails. Reading stops at the first part that is empty or not made of ASCII digits: "1..2" gives
// {1}. A line feed in front is not trimmed, but one at the end merely stops the reading.
TEST(Version, ParseReadsTheLeadingDottedNumber) {
    const struct {
        std::string raw;
        std::optional<Components> expected;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"v", std::nullopt},
        {"beta", std::nullopt},
        {".5", std::nullopt},
        {"vv1", std::nullopt},
        {"v 1.2", std::nullopt},
        {"\n1.2", std::nullopt},
        {"1.2.3-beta4", Components{1, 2, 3}},
        {"1.2.3 (456)", Components{1, 2, 3}},
        {"  v1.2.3 ", Components{1, 2, 3}},
        {"\t1.2\t", Components{1, 2}},
        {"V2024.1", Components{2024, 1}},
        {"1.", Components{1}},
        {"1..2", Components{1}},
        {"0001.02", Components{1, 2}},
        {"1.2\n", Components{1, 2}},
        {"2.1.0 (build 77)", Components{2, 1, 0}},
        {"99999999999999999999.1", Components{largest, 1}},
        {"9223372036854775807", Components{largest}},
        {"9223372036854775808", Components{largest}},
        {"1.\xD9\xA3", Components{1}},    // Arabic-Indic digit three
        {"\xEF\xBC\x91.2", std::nullopt}, // full-width digit one
        {"1\xCC\x81.2", std::nullopt},    // a digit with a combining accent is no digit
        {"\xC2\xA0"
         "3.4",
         Components{3, 4}}, // no-break space is trimmed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.raw), c.expected) << "'" << c.raw << "'";
    }
}

// One final dot is dropped: "1.2." gives "1.2" and "..." gives "..", while a lone "." leaves
// nothing and gives nullopt. ".5" is displayed although parse() rejects it.
TEST(Version, DisplayKeepsTheLeadingDigitsAndDots) {
    const struct {
        std::string raw;
        std::optional<std::string> expected;
    } cases[] = {
        {" v1.2.3-beta", "1.2.3"},
        {"1.2.", "1.2"},
        {"1..2", "1..2"},
        {"...", ".."},
        {".5", ".5"},
        {".", std::nullopt},
        {"v", std::nullopt},
        {"beta", std::nullopt},
        {"V2024.1 (77)", "2024.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Version::display(c.raw), c.expected) << "'" << c.raw << "'";
    }
}

TEST(Version, OrderAndEqualityIgnoreTrailingZeros) {
    const Version v12({1, 2});
    const Version v120({1, 2, 0});
    const Version v1200({1, 2, 0, 0});
    EXPECT_EQ(v12, v120);
    EXPECT_EQ(v12, v1200);
    EXPECT_EQ(std::hash<Version>{}(v12), std::hash<Version>{}(v120));
    EXPECT_EQ(std::hash<Version>{}(v12), std::hash<Version>{}(v1200));
    EXPECT_EQ(Version(), Version({0}));
    EXPECT_EQ(std::unordered_set<Version>({v12, v120, v1200}).size(), 1U);

    EXPECT_GT(Version({1, 10}), Version({1, 9}));
    EXPECT_LT(v12, Version({1, 2, 0, 1}));
    EXPECT_LE(v12, v120);
    EXPECT_GE(Version({2}), Version({1, 99}));
    EXPECT_LT(Version({-1}), Version());
}

// The cases fit comparing as many components as the shorter version has, but at least three, with
// zeros filled in. {1, 2, 3} equals {1, 2, 3, 9} since the fourth is not reached, yet {1, 2, 3, 4}
// is below {1, 2, 3, 5} because both have four.
TEST(Version, ReleaseOrderComparesAtLeastThreeComponents) {
    const struct {
        Components a;
        Components b;
        int expected;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3, 9}, 0}, {{1, 2}, {1, 2, 0, 5}, 0}, {{1, 2, 3, 4}, {1, 2, 3, 5}, -1},
        {{2, 0}, {1, 9, 9}, 1},       {{5}, {5, 0, 0, 1}, 0},    {{1, 2}, {1, 2, 1}, -1},
        {{}, {0, 0, 0, 7}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Version::releaseOrder(Version(c.a), Version(c.b)), c.expected)
            << Version(c.a).description() << " vs " << Version(c.b).description();
    }
}

// Only the first component of a changes, by 2000, and only when b holds the same year in the other
// style: 2024 against 24 becomes 24. 2100 is left alone, as are different years and empty
// versions.
TEST(Version, AlignedYearMatchesTheOtherStyle) {
    const struct {
        Components a;
        Components b;
        Components expected;
    } cases[] = {
        {{2024, 3}, {24, 1}, {24, 3}},
        {{24, 3}, {2024, 1}, {2024, 3}},
        {{2100, 1}, {24}, {2100, 1}},
        {{24, 3}, {2100}, {24, 3}},
        {{}, {2024}, {}},
        {{24, 3}, {}, {24, 3}},
        {{2024, 3}, {2023, 1}, {2024, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Version::alignedYear(Version(c.a), Version(c.b)).components(), c.expected)
            << Version(c.a).description() << " to " << Version(c.b).description();
    }
}

// Equal versions can therefore print differently: 1.2 and 1.2.0 compare equal but keep their own
// text.
TEST(Version, DescriptionKeepsTrailingZeros) {
    EXPECT_EQ(Version({1, 2, 0}).description(), "1.2.0");
    EXPECT_EQ(Version().description(), "");
}

} // namespace
} // namespace td
