/*
 * Runs pattern filling, key lookup and list joining on fixed inputs and compares whole strings.
 * Filling is tested on patterns passed in directly, lookup on keys that read as their own English.
 */
#include "Tandrel/Texts/Texts.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td::texts {
namespace {

// Values go to the places from left to right, and each marked span agrees with its own number: {1,
// 4} gives "1 update from 4 brands". Of the numbers tried, 1 takes the singular, while 0, 2 and -1
// take the plural. When the values run out, the remaining places stay as written, so {"A"} leaves
// "%lld" standing.
TEST(Texts, CountsAgreeWithTheirNouns) {
    const struct {
        const char* pattern;
        std::vector<Value> values;
        const char* expected;
    } cases[] = {
        {"Move ^[%lld file](inflect: true) to Unused?", {1}, "Move 1 file to Unused?"},
        {"Move ^[%lld file](inflect: true) to Unused?", {0}, "Move 0 files to Unused?"},
        {"Move ^[%lld file](inflect: true) to Unused?", {2}, "Move 2 files to Unused?"},
        {"Move ^[%lld file](inflect: true) to Unused?", {-1}, "Move -1 files to Unused?"},
        {"^[%lld %@ file](inflect: true)", {3, "VST3"}, "3 VST3 files"},
        {"^[%lld %@ file](inflect: true)", {1, "AU"}, "1 AU file"},
        {"Also moves ^[%lld data file](inflect: true) these plugins use.",
         {12},
         "Also moves 12 data files these plugins use."},
        {"^[%lld other file](inflect: true) of these plugins stay where they are, because only %@ is shown.",
         {2, "VST3"},
         "2 other files of these plugins stay where they are, because only VST3 is shown."},
        {"^[%lld update](inflect: true) from ^[%lld brand](inflect: true)", {1, 4}, "1 update from 4 brands"},
        {"^[%lld copy](inflect: true)", {2}, "2 copies"},
        {"^[%lld box](inflect: true)", {2}, "2 boxes"},
        {"^[%lld day](inflect: true)", {5}, "5 days"},
        {"%@ is open.", {"Studio One"}, "Studio One is open."},
        {"%@ and %lld more", {"A"}, "A and %lld more"},
        {"100%% done, %lld left", {3}, "100% done, 3 left"},
        // An inserted text is never read as markup or as a place.
        {"%@ (%lld)", {"^[%lld file](inflect: true)", 2}, "^[%lld file](inflect: true) (2)"},
        // Markup without its end is plain text.
        {"^[%lld file] left", {2}, "^[2 file] left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filled(c.pattern, c.values), c.expected) << c.pattern;
    }
}

// The first key shows that a looked-up text is filled and inflected just as a pattern given to
// filled is.
TEST(Texts, UntranslatedKeysReadAsTheirEnglish) {
    EXPECT_EQ(text("Turn ^[%lld file](inflect: true) back on?", {1}), "Turn 1 file back on?");
    EXPECT_EQ(text("Put back"), "Put back");
}

// Two names are joined by "and" without a comma; the comma before "and" starts with three. An
// empty list gives an empty string, and a name such as "50%@" is not read as a place.
TEST(Texts, ListsUseTheSerialComma) {
    const struct {
        std::vector<std::string> names;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{"Logic Pro"}, "Logic Pro"},
        {{"Logic Pro", "Live"}, "Logic Pro and Live"},
        {{"A", "B", "C"}, "A, B, and C"},
        {{"A", "B", "C", "D"}, "A, B, C, and D"},
        {{"50%@", "x"}, "50%@ and x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listJoined(c.names), c.expected) << c.expected;
    }
}

} // namespace
} // namespace td::texts
