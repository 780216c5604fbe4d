/*
 * Checks the text helpers for UTF-8 strings: canonical equality, plain and localized order, case
 * mapping, splitting into characters, trimming and the test for control characters. The three
 * constants below, one word composed, decomposed and as a lone Latin-1 byte, run through several
 * tests, so that equivalent spellings must agree and invalid text must still give a defined
 * result. The last tests sort whole lists with LocalizedStandardOrder, once with the process's
 * default locale replaced for a moment.
 */
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unicode/locid.h>
#include <vector>

namespace td::text {
namespace {

const std::string composedE = "Caf\xC3\xA9";    // "Café" with U+00E9
const std::string decomposedE = "Cafe\xCC\x81"; // "Cafe" + U+0301
const std::string invalid = "Caf\xE9";          // Latin-1 byte, not UTF-8

TEST(UnicodeText, EqualityIsCanonicalEquivalenceAndCaseSensitive) {
    // Invalid text equals itself but not the valid spelling of the same word.
    const struct {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {composedE, decomposedE, true},
        {"Foo", "Foo", true},
        {"Foo", "foo", false},
        {composedE, "Cafe", false},
        {invalid, invalid, true},
        {invalid, composedE, false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(composed(decomposedE), composedE);
    // Text that is not UTF-8 comes back from composition byte for byte.
    EXPECT_EQ(composed(invalid), invalid);
}

TEST(UnicodeText, ASCIITestSeesANonASCIIByteAnywhere) {
    EXPECT_TRUE(isASCII(""));
    // Puts one non-ASCII byte at each position of each length up to 24, so an implementation that
    // reads several bytes at a time is tried at the edges of its blocks and in the rest behind
    // them. '~' is close to the top of ASCII and \x80 is the lowest byte outside it.
    for (std::size_t length = 1; length <= 24; ++length) {
        const std::string ascii(length, '~');
        EXPECT_TRUE(isASCII(ascii)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string text = ascii;
            text[at] = '\x80';
            EXPECT_FALSE(isASCII(text)) << "length " << length << ", byte " << at;
        }
    }
}

TEST(UnicodeText, PlainOrderIsByCodePointAfterComposition) {
    EXPECT_TRUE(plainCompare("Zeta", "alpha") < 0) << "upper-case ASCII sorts before lower-case";
    EXPECT_TRUE(plainCompare(composedE, decomposedE) == 0);
    EXPECT_TRUE(plainCompare("Cafe", decomposedE) < 0);
    // Composition comes first: compared as decomposed, the fourth letter would be a plain e, which
    // sorts before f.
    EXPECT_TRUE(plainCompare(decomposedE, "Caff") > 0) << "U+00E9 sorts after every ASCII letter";
    EXPECT_TRUE(plainCompare(invalid, composedE) != 0);
}

TEST(UnicodeText, CaseMappingCoversUnicodeAndSparesInvalidText) {
    EXPECT_EQ(lowercased("FOO.VST3"), "foo.vst3");
    EXPECT_EQ(lowercased("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9"); // ÉTÉ
    // One letter becomes two here, so the result can have more letters than the input. The literal
    // is split because the e would otherwise be read as part of the hexadecimal escape.
    EXPECT_EQ(uppercased("stra\xC3\x9F"
                         "e"),
              "STRASSE");
    // The letters on both sides of the invalid byte are still mapped, and the byte itself stays.
    EXPECT_EQ(lowercased("AB\xFF"
                         "C"),
              "ab\xFF"
              "c");
}

TEST(UnicodeText, CharactersAreGraphemeClusters) {
    const std::vector<std::string_view> expected{"C", "a", "f", "e\xCC\x81"};
    EXPECT_EQ(characters(decomposedE), expected);
    // A carriage return with its line feed counts as one character, which makes three.
    EXPECT_EQ(characters("a\r\nb").size(), 3U);
    // For invalid text each byte counts as a character, four in this case.
    EXPECT_EQ(characters(invalid).size(), invalid.size());
}

TEST(UnicodeText, TrimmingRemovesSpacesAndTabsButNotLineBreaks) {
    // Unicode spaces are removed like the ASCII one, a line break at either end stays, and an
    // invalid byte stops the trimming like any other character.
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"  1.2 \t", "1.2"},
        {"\xC2\xA0"
         "1.2\xE2\x80\x83",
         "1.2"}, // no-break space, em space
        {"\n1.2", "\n1.2"},
        {"1.2\n", "1.2\n"},
        {"   ", ""},
        {" \xFF ", "\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmingWhitespace(c.input), c.expected) << c.input;
    }
}

TEST(UnicodeText, DroppingLastScalarsCountsScalarsNotBytes) {
    // The five scalars dropped are ".vst3". In the next call a single scalar takes two bytes with
    // it, and asking for more than there are leaves an empty string.
    EXPECT_EQ(droppingLastScalars("Synth.vst3", 5), "Synth");
    EXPECT_EQ(droppingLastScalars("\xC3\xA9t\xC3\xA9", 1), "\xC3\xA9t");
    EXPECT_EQ(droppingLastScalars("ab", 5), "");
}

TEST(UnicodeText, ControlCharactersAreCategoriesCcAndCf) {
    // The no-break space is a separator and so passes. The zero-width joiner counts even inside a
    // joined emoji, and so does invalid text.
    const std::pair<std::string_view, bool> cases[] = {
        {"Synth Installer.dmg", false},
        {"Gr\u00fc\u00dfe \u266b.pkg", false},
        {"\u00a0no-break space", false},
        {"tab\there", true},
        {"line\nbreak", true},
        {"del\x7f", true},
        {"next line\u0085", true},
        {"zero\u200bwidth", true},
        {"joined\U0001F468\u200d\U0001F469", true},
        {"right\u202eto left", true},
        {"byte order\ufeff", true},
        {"invalid \xFF", true},
        {"", false},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(containsControlCharacter(input), expected) << input;
    }
}

TEST(UnicodeText, LocalizedStandardOrderSortsLikeTheFileManager) {
    const LocalizedStandardOrder order("en_US");
    // Digits compare as numbers, so 2 comes before 10. An accent counts only between otherwise
    // equal names, and so does case, with the lower-case one first.
    std::vector<std::string> names{"Synth 10", "synth 2", "Alpha", "Synth 2", "beta", decomposedE, "Cafe"};
    std::sort(names.begin(), names.end(), order);
    const std::vector<std::string> expected{"Alpha",   "beta",    "Cafe",    decomposedE,
                                            "synth 2", "Synth 2", "Synth 10"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(order.compare(composedE, decomposedE), std::strong_ordering::equal);
    EXPECT_NE(order.compare(invalid, composedE), std::strong_ordering::equal) << "invalid text still orders";
}

TEST(UnicodeText, LocalizedStandardOrderUnderTheCAndPOSIXLocalesIsTheRootOne) {
    // By code point the upper-case "Beta Tools" would come before "alpha tools" and "Synth 10"
    // before "Synth 2", so this order shows that these locales do not fall back to plain
    // comparison.
    const std::vector<std::string> expected{"alpha tools", "Beta Tools", "Synth 2", "Synth 10"};
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "en_US_POSIX", ""}) {
        std::vector<std::string> names{"Beta Tools", "Synth 10", "alpha tools", "Synth 2"};
        std::sort(names.begin(), names.end(), LocalizedStandardOrder(locale));
        EXPECT_EQ(names, expected) << locale;
    }
    // The order of the process's locale, when that is the POSIX one.
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);
    std::vector<std::string> names{"Beta Tools", "Synth 10", "alpha tools", "Synth 2"};
    // The order without an argument has to be made while the replaced default is in force.
    std::sort(names.begin(), names.end(), LocalizedStandardOrder());
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace td::text
