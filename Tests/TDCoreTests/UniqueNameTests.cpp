/*
 * Checks how a free file name is found by adding a number, and how that number is taken off again.
 * The search receives a predicate that says whether a path is taken, so these tests run on sets
 * and counters without touching the disk. The last test joins both directions: a name made by the
 * search must lead back to the original.
 */
#include "TDCore/Moving/UniqueName.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace td {
namespace {

TEST(UniqueName, AvailableNumbersBeforeTheExtension) {
    // The number goes before the last extension only, and the lowest free one wins: with (3) taken
    // but (2) free, the result is (2). A leading dot does not start an extension, so ".hidden"
    // becomes ".hidden (2)".
    const struct {
        const char* path;
        std::set<std::string> taken;
        const char* expected;
    } cases[] = {
        {"/T/Serum.vst3", {}, "/T/Serum.vst3"},
        {"/T/Serum.vst3", {"/T/Serum.vst3"}, "/T/Serum (2).vst3"},
        {"/T/Serum.vst3", {"/T/Serum.vst3", "/T/Serum (2).vst3"}, "/T/Serum (3).vst3"},
        {"/T/Serum.vst3", {"/T/Serum.vst3", "/T/Serum (3).vst3"}, "/T/Serum (2).vst3"},
        {"/T/Data", {"/T/Data"}, "/T/Data (2)"},
        {"/T/Synth.vst3.disabled", {"/T/Synth.vst3.disabled"}, "/T/Synth.vst3 (2).disabled"},
        {"/T/.hidden", {"/T/.hidden"}, "/T/.hidden (2)"},
        {"/T/.hidden.txt", {"/T/.hidden.txt"}, "/T/.hidden (2).txt"},
    };
    for (const auto& c : cases) {
        const auto exists = [&](const FileURL& url) { return c.taken.contains(url.path()); };
        EXPECT_EQ(UniqueName::available(FileURL(c.path), exists).path(), c.expected) << c.path;
    }
}

TEST(UniqueName, AvailableAsksOncePerCandidateInOrder) {
    std::vector<std::string> asked;
    const auto exists = [&](const FileURL& url) {
        asked.push_back(url.lastPathComponent());
        // Answers "taken" for the first 11 questions and "free" for the twelfth. The plain name is
        // the first candidate and numbering starts at 2, so the twelfth is "A (12)".
        return asked.size() < 12;
    };
    EXPECT_EQ(UniqueName::available(FileURL("/T/A.clap"), exists).path(), "/T/A (12).clap");
    ASSERT_EQ(asked.size(), 12U);
    EXPECT_EQ(asked[0], "A.clap");
    EXPECT_EQ(asked[1], "A (2).clap");
    EXPECT_EQ(asked[10], "A (11).clap");
}

TEST(UniqueName, WithoutNumberRemovesOnlyANumberFromTwoUp) {
    // Only what the search could have added is removed: a space, then a number from 2 up without
    // leading zeros, in parentheses at the end of the stem. One number goes at a time, so "Foo (2)
    // (3)" keeps its (2). A name that would be left empty stays as it is, and so does one with a
    // line break.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/T/X (2).vst3", "/T/X.vst3"},
        {"/T/X (10).vst3", "/T/X.vst3"},
        {"/T/Foo (2) (3).vst3", "/T/Foo (2).vst3"},
        {"/T/Data (7)", "/T/Data"},
        {"/T/Synth.vst3 (2).disabled", "/T/Synth.vst3.disabled"},
        {"/T/X (1).vst3", "/T/X (1).vst3"},
        {"/T/X (02).vst3", "/T/X (02).vst3"},
        {"/T/X(2).vst3", "/T/X(2).vst3"},
        {"/T/X  (2)x.vst3", "/T/X  (2)x.vst3"},
        {"/T/ (2).vst3", "/T/ (2).vst3"},
        {"/T/X (2.vst3", "/T/X (2.vst3"},
        {"/T/X ().vst3", "/T/X ().vst3"},
        {"/T/Line\nbreak (2).vst3", "/T/Line\nbreak (2).vst3"},
        {"/T/Plain.vst3", "/T/Plain.vst3"},
        {"/T/.hidden (2)", "/T/.hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UniqueName::withoutNumber(FileURL(c.path)).path(), c.expected) << c.path;
    }
}

TEST(UniqueName, WithoutNumberUndoesAvailable) {
    std::set<std::string> taken;
    const auto exists = [&](const FileURL& url) { return taken.contains(url.path()); };
    const FileURL original("/T/Brand Synth.vst3");
    // The first round returns the original itself, as nothing is taken yet; the next three give
    // (2), (3) and (4).
    for (int i = 0; i < 4; ++i) {
        const FileURL next = UniqueName::available(original, exists);
        EXPECT_EQ(UniqueName::withoutNumber(next), original) << next.path();
        taken.insert(next.path());
    }
}

} // namespace
} // namespace td
