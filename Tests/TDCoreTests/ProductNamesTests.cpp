/*
 * Checks how file names become product names and keys, so that the formats and variants of one
 * plug-in end up together. Cleaning strips suffixes such as "(Mono)" or "x64" from a stem, and the
 * name key then removes differences in case and separators; the product key is the two in
 * sequence. The display name prefers what an audio unit calls itself and falls back to the cleaned
 * stem. Cleaning is also held against a plain regular-expression version and against very long
 * input.
 */
#include "SuffixProbes.hpp"
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;

// The brackets must hold exactly one known variant, with a single space inside at most, and stand
// at the end. "x64" needs a blank or underscore before it, so "Foox64" is left alone, while "AU64"
// may be attached. Suffixes come off repeatedly, in any mix. A final line break does not hide a
// suffix and is itself kept, and a name that is nothing but a suffix becomes empty.
TEST(ProductNamer, CleanNameRemovesStackedVariantAndBuildSuffixes) {
    const struct {
        const char* name;
        const char* clean;
    } cases[] = {
        {"Foo (Mono)", "Foo"},
        {"Foo(mono)", "Foo"},
        {"Foo   (SC Stereo)", "Foo"},
        {"Foo (MS)", "Foo"},
        {"Foo (sc mono)", "Foo"},
        {"Foo (M)", "Foo"},
        {"Foo (s)", "Foo"},
        {"Foo (Mono Stereo)", "Foo (Mono Stereo)"},
        {"Foo (sc  mono)", "Foo (sc  mono)"},
        {"Foo (Mono) Bar", "Foo (Mono) Bar"},
        {"Foo x64", "Foo"},
        {"Foo_x64", "Foo"},
        {"FooAU64", "Foo"},
        {"Foo X64", "Foo"},
        {"Foox64", "Foox64"},
        {"Foo (Mono) (Stereo)", "Foo"},
        {"FooAU64 (M)", "Foo"},
        {"Foo x64 (S)", "Foo"},
        {"Foo (Stereo) x64", "Foo"},
        {"  Foo  ", "Foo"},
        {"", ""},
        {"(Mono)", ""},
        {"Foo (Mono)\n", "Foo\n"},
        {"Foo x64\r\n", "Foo\r\n"},
        {"Foo (Stéréo)", "Foo (Stéréo)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductNamer::cleanName(c.name), c.clean) << c.name;
    }
}

/// `cleanName` by the two suffix patterns themselves.
std::string cleanNameByPatterns(std::string_view name) {
    // Static, so that each pattern is compiled once and not for every probe.
    static const RegularExpression variant(R"((?i)\s*\((mono|stereo|sc|sc mono|sc stereo|m|s|ms)\)$)");
    static const RegularExpression build(R"((?i)(au64|_x64|\s+x64)$)");
    std::string current(name);
    // Repeats until a pass changes nothing, because one suffix can hide another. "Foo (Stereo)
    // x64" loses " x64" in the first pass and " (Stereo)" in the second; the third confirms "Foo".
    // It ends because a pass that changes the text can only shorten it.
    while (true) {
        std::string next(
            text::trimmingWhitespace(build.replacingMatches(variant.replacingMatches(current, ""), "")));
        if (next == current) {
            return current;
        }
        current = std::move(next);
    }
}

TEST(ProductNamer, CleanNameAgreesWithTheSuffixPatterns) {
    for (const auto& name : testing::suffixProbes(12, 40000)) {
        // Stops at the first mismatch instead of repeating it for thousands of probes.
        // PrintToString escapes control characters, which would otherwise be invisible in the
        // message.
        ASSERT_EQ(ProductNamer::cleanName(name), cleanNameByPatterns(name)) << ::testing::PrintToString(name);
    }
}

// Searching for a suffix from each blank in turn takes quadratic time: 20000 blanks would mean
// about 200 million steps. The two cases that must stay unchanged are the ones where every such
// attempt fails. No-break spaces count as blanks too.
TEST(ProductNamer, CleanNameOfLongRunsOfBlanks) {
    const std::string blanks(20000, ' ');
    std::string nonBreaking;
    for (int i = 0; i < 20000; ++i) {
        nonBreaking += "\u00A0";
    }
    std::string stacked = "Foo";
    for (int i = 0; i < 5000; ++i) {
        stacked += " (m)";
    }
    const struct {
        const char* name;
        std::string text;
        std::string clean;
    } cases[] = {
        {"no suffix after blanks", "a" + blanks + "c", "a" + blanks + "c"},
        {"build marker after blanks", "a" + blanks + "x64", "a"},
        {"variant after blanks", "a" + blanks + "(Mono)", "a"},
        {"variant after no-break spaces", "a" + nonBreaking + "(sc)", "a"},
        {"no variant after blanks", "a" + blanks + "(Mon)", "a" + blanks + "(Mon)"},
        {"many stacked variants", stacked, "Foo"},
    };
    for (const auto& c : cases) {
        // Reports the label, not the text, which runs to tens of thousands of characters.
        EXPECT_EQ(ProductNamer::cleanName(c.text), c.clean) << c.name;
    }
}

TEST(ProductNamer, NameKeyIgnoresCaseWhiteSpaceUnderscoresAndHyphens) {
    // Keys are lower case and composed, so both spellings of "Café" give the same bytes. Suffixes
    // stay, as "foo(stereo)" shows; removing them is the work of cleanName. The no-break space
    // literal is split in two because "B" and "a" are hexadecimal digits and would be read as part
    // of the escape.
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Pro-Q 3", "proq3"},
        {"pro_q3", "proq3"},
        {"PROQ 3", "proq3"},
        {"Foo.Bar", "foo.bar"},
        {"Foo & Bar", "foo&bar"},
        {"Foo (Stereo)", "foo(stereo)"},
        {"Foo\tBar\nBaz\r\n", "foobarbaz"},
        {"Foo\xC2\xA0"
         "Bar",
         "foobar"},
        {"Café Noir", "cafénoir"},
        {"Cafe\xCC\x81 Noir", "cafénoir"},
        {"ÉCHO+", "écho+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductNamer::nameKey(c.name), c.key) << c.name;
    }
}

TEST(ProductNamer, ProductKeyJoinsFormatsAndVariants) {
    EXPECT_EQ(ProductNamer::productKey(Bundle("/L/Foo (Stereo).vst3")), "foo");
    EXPECT_EQ(ProductNamer::productKey(Bundle("/L/Foo.component")), "foo");
    EXPECT_EQ(ProductNamer::productKey(Bundle("/L/Pro-Q 3 x64.vst")), "proq3");
}

// The maker's prefix up to the colon is dropped, but the rest is not cleaned, so "Synth (Stereo)"
// keeps its suffix. When nothing but blanks follows the colon, or there is no name, the cleaned
// stem is used. Names on a VST3 record are ignored.
TEST(ProductNamer, DisplayNameTakesOnlyTheFirstAudioUnitName) {
    const struct {
        BundleRecord record;
        const char* name;
    } cases[] = {
        {Bundle("/L/Acme Synth.component").names({"Acme: Synth"}), "Synth"},
        {Bundle("/L/Acme Synth.component").names({"Acme: Synth (Stereo)"}), "Synth (Stereo)"},
        {Bundle("/L/Synth (Mono).component").names({"Synth", "Acme: Synth"}), "Synth"},
        {Bundle("/L/Synth AU64.component").names({"Acme:   "}), "Synth"},
        {Bundle("/L/Synth x64.component"), "Synth"},
        {Bundle("/L/Synth (M).vst3").names({"Acme: Other"}), "Synth"},
    };
    for (const auto& c : cases) {
        // The name is only for the failure message; front() on an empty vector would be undefined.
        const std::string first = c.record.auNames.empty() ? "" : c.record.auNames.front();
        EXPECT_EQ(ProductNamer::displayName(c.record), c.name) << c.record.fileStem << " / " << first;
    }
}

} // namespace
} // namespace td
