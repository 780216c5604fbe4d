/*
 * Checks the index that gives each distinct text a number, counting up from 0 in order of first
 * insertion. One test uses a few paths to compare the index that treats canonically equivalent
 * spellings as one with the variant that goes by bytes. The other runs the first index against a
 * standard hash map over many texts.
 */
#include "TDCore/Records/TextIndex.hpp"

#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace td {
namespace {

TEST(TextIndex, NumbersTextsInTheOrderTheyComeUnderCanonicalEquivalenceOrByBytes) {
    // The same visible name in two UTF-8 spellings: "e" followed by the combining accent U+0301,
    // and the single character U+00E9.
    const std::string decomposed = "/L/Cafe\xCC\x81.vst3";
    const std::string precomposed = "/L/Caf\xC3\xA9.vst3";
    TextIndex index;
    EXPECT_EQ(index.find("/L/A.vst3"), TextIndex::absent);
    const struct {
        std::string text;
        std::uint32_t number;
        bool isNew;
    } cases[] = {
        {"/L/A.vst3", 0, true}, {"/L/B.vst3", 1, true},  {"/L/A.vst3", 0, false},
        {decomposed, 2, true},  {precomposed, 2, false}, {"/L/a.vst3", 3, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.insert(c.text), std::pair(c.number, c.isNew)) << c.text;
    }
    // Six insertions leave four texts, since the repeated path and the second spelling add
    // nothing.
    EXPECT_EQ(index.size(), 4U);
    // The spelling inserted first is the one kept.
    EXPECT_EQ(index.text(2), decomposed);
    EXPECT_EQ(index.find(precomposed), 2U);
    EXPECT_EQ(index.find("/L/C.vst3"), TextIndex::absent);

    ByteTextIndex bytes;
    // By bytes the two spellings are separate, so the precomposed one gets 3 and the last path
    // moves from 3 to 4.
    const std::uint32_t byteNumbers[] = {0, 1, 0, 2, 3, 4};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(bytes.insert(cases[i].text).first, byteNumbers[i]) << cases[i].text;
    }
    EXPECT_EQ(bytes.find(precomposed), 3U);
}

TEST(TextIndex, AgreesWithAHashMapAsItGrows) {
    std::vector<std::string> texts;
    // 997 and 7919 are both prime, so a pair of remainders repeats only after 7,895,243 steps and
    // all 20000 texts differ.
    for (int i = 0; i < 20000; ++i) {
        texts.push_back("/Library/Audio/Plug-Ins/VST3/Vendor " + std::to_string(i % 997) + "/Product " +
                        std::to_string(i % 7919) + ".vst3");
    }
    TextIndex index;
    std::unordered_map<std::string, std::uint32_t> expected;
    for (const auto& text : texts) {
        const auto [number, isNew] = index.insert(text);
        // The size is read before the insertion, so a new text expects the next free number.
        const auto [entry, added] = expected.try_emplace(text, static_cast<std::uint32_t>(expected.size()));
        ASSERT_EQ(number, entry->second) << text;
        ASSERT_EQ(isNew, added) << text;
    }
    EXPECT_EQ(index.size(), expected.size());
    for (const auto& [text, number] : expected) {
        ASSERT_EQ(index.find(text), number) << text;
    }
    // Both parts occur in the texts, but never together: product 2 comes with i = 2, 7921 and
    // 15840, whose vendors are 2, 942 and 885.
    EXPECT_EQ(index.find("/Library/Audio/Plug-Ins/VST3/Vendor 1/Product 2.vst3"), TextIndex::absent);
}

} // namespace
} // namespace td
