/*
 * Checks how a maker's key is derived from a bundle identifier and from Audio Unit names, and the
 * steps it builds on. The identifier is read first, the names serve as a fallback, and the text
 * found is reduced to a slug and may be replaced through an alias. Most tests run a table of
 * inputs and expected results, and each failure prints the input. One test compares the slug with
 * a regular expression over many generated names instead.
 */
#include "SuffixProbes.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Catalog/VendorTable.hpp"
#include "TDPlatform/RegularExpression.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

// The two inputs of key() and the key expected. No identifier (nullopt) and an empty one both lead
// to "unknown" when there are no names either.
struct KeyCase {
    std::optional<std::string> bundleID;
    std::vector<std::string> auNames;
    std::string key;
};

// A usable identifier segment wins over the names, which are tried in order until one has a
// vendor; "unknown" is the last resort. With "Synth", " : Pad" and "Acme Audio, Inc.: Pad" the
// first two have no vendor, and the third gives "acmeaudio". "co.uk" is skipped as a pair only in
// that order: "co.uk.acme.x" gives "acme" but "uk.co.acme.x" gives "co". Aliases apply to both
// sources, so "waves" becomes "wavesaudio" from either. A vendor made up of symbols gives an empty
// key, not "unknown".
TEST(VendorResolver, KeyComesFromTheIdentifierThenTheAudioUnitNames) {
    const KeyCase cases[] = {
        {"com.acme.Synth.3", {}, "acme"},
        {"com.WavesAudio.Shell.x", {}, "wavesaudio"},
        {"com.waves.x", {}, "wavesaudio"},
        {"com.pluginalliance.x", {}, "plugin-alliance"},
        {"de.acme.x", {}, "acme"},
        {"audio.acme.x", {}, "acme"},
        {"xy1.acme.x", {"Beta: X"}, "beta"},
        {"acme", {"Beta: X"}, "beta"},
        {"xy1.acme.x", {}, "unknown"},
        {"co.uk.acme.x", {}, "acme"},
        {"co.uk", {}, "uk"},
        {"uk.co.acme.x", {}, "co"},
        {"com.juce.x", {}, "unknown"},
        {"com.yourcompany.x", {"Acme: X"}, "acme"},
        {"com.apple.x", {"Apple: AUDelay"}, "apple"},
        {"com.apple.audio.units.Components", {}, "unknown"},
        {std::nullopt, {"Synth", " : Pad", "Acme Audio, Inc.: Pad"}, "acmeaudio"},
        {"com.---.x", {}, "---"},
        {"com.!!.x", {"Acme: X"}, "acme"},
        {"com.!!.x", {"©: Foo"}, ""},
        {"COM.Acme.X", {}, "acme"},
        {"au.acme.x", {}, "unknown"},
        {"vst3.acme", {"Waves: X"}, "wavesaudio"},
        {"com..acme.", {}, "acme"},
        {"", {}, "unknown"},
        {std::nullopt, {}, "unknown"},
        {"com.tokyodawn.x", {}, "tokyodawnlabs"},
    };
    for (const auto& c : cases) {
        std::string names;
        // Brackets show where each name starts and ends, since names may hold blanks and colons
        // themselves.
        for (const auto& name : c.auNames) {
            names += "[" + name + "]";
        }
        EXPECT_EQ(VendorResolver::key(c.bundleID, c.auNames), c.key)
            << c.bundleID.value_or("(none)") << " " << names;
    }
}

// Follows the same prefix rules as key() but does not filter placeholder makers: "com.juce.x"
// gives "juce" here and "unknown" there. A first segment that is no accepted prefix, such as
// "vst3" or "d3", gives nullopt even when a maker seems to follow.
TEST(VendorResolver, OrganizationIsTheMakerSegmentOfAReverseDNSIdentifier) {
    const struct {
        const char* bundleID;
        std::optional<std::string> organization;
    } cases[] = {
        {"com.acme.Synth.3", "acme"},
        {"de.acme.x", "acme"},
        {"audio.acme.x", "acme"},
        {"xy1.acme.x", std::nullopt},
        {"acme", std::nullopt},
        {"co.uk.acme.x", "acme"},
        {"co.uk", "uk"},
        {"uk.co.acme.x", "co"},
        {"com.juce.x", "juce"},
        {"com.---.x", "---"},
        {"com.!!.x", std::nullopt},
        {"COM.Acme.X", "acme"},
        {"vst3.acme.x", std::nullopt},
        {"d3.acme.x", std::nullopt},
        {"local.my_studio", "mystudio"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VendorResolver::organization(c.bundleID), c.organization) << c.bundleID;
    }
}

// One suffix at most is removed, and only after a blank: "Foo Inc, LLC" loses ", LLC" and keeps
// "inc", while "FooAB" stays whole. The suffix is looked for before symbols are dropped, so the
// dot ending "Acme GMBH·" hides it and "acmegmbh" remains. Composed and decomposed "Ü" give the
// same slug.
TEST(VendorResolver, SlugDropsTheCompanySuffixCaseAndSymbols) {
    const struct {
        const char* name;
        const char* slug;
    } cases[] = {
        {"Tokyo Dawn Labs", "tokyodawnlabs"},
        {"Sonnox Ltd.", "sonnox"},
        {"Acme, Inc.", "acme"},
        {"Foo Inc, LLC", "fooinc"},
        {"FooAB", "fooab"},
        {"Foo AB", "foo"},
        {"Foo Co", "foo"},
        {"Über Audio GmbH", "überaudio"},
        {"U\xCC\x88"
         "ber Audio GmbH",
         "überaudio"},
        {"Native-Instruments", "native-instruments"},
        {"Ｆｏｏ ２", "ｆｏｏ２"},
        {"Акме Аудио", "акмеаудио"},
        {"Acme Inc.\n", "acme"},
        {"Acme Gmbh", "acme"},
        {"Acme GMBH·", "acmegmbh"},
        {"©®", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VendorResolver::slug(c.name), c.slug) << c.name;
    }
}

// For "Foo Inc, LLC" the pattern leaves "Foo Inc", whose "Inc" the slug would remove in turn; with
// the extra character at the end it stays, and both sides give "fooinc".
TEST(VendorResolver, SlugAgreesWithTheCompanySuffixPattern) {
    static const RegularExpression suffix(R"((?i),?\s+(llc|inc\.?|ltd\.?|gmbh|ab|co\.?)$)");
    for (const auto& name : testing::suffixProbes(7, 40000)) {
        // A final U+0001 (which the slug drops) keeps the slug from finding a suffix of its own.
        const std::string expected = VendorResolver::slug(suffix.replacingMatches(name, "") + "\x01");
        // Stops at the first mismatch rather than reporting thousands, and prints the name escaped
        // because control characters would be unreadable.
        ASSERT_EQ(VendorResolver::slug(name), expected) << ::testing::PrintToString(name);
    }
}

// Every blank in a run is a place where a suffix match could start, so a search that rescans from
// each one does work that grows with the square of the 20,000 blanks.
TEST(VendorResolver, SlugOfLongRunsOfBlanks) {
    const std::string blanks(20000, ' ');
    std::string ideographic;
    for (int i = 0; i < 20000; ++i) {
        // U+3000 takes three bytes in UTF-8, so this run also checks that blanks are recognised as
        // characters, not as single bytes.
        ideographic += "\u3000";
    }
    const struct {
        const char* name;
        std::string text;
        std::string slug;
    } cases[] = {
        {"no suffix after blanks", "a" + blanks + "c", "ac"},
        {"suffix after blanks", "a" + blanks + "Inc.", "a"},
        {"suffix after a comma and blanks", "a," + blanks + "LLC", "a"},
        {"suffix after ideographic spaces", "a" + ideographic + "gmbh", "a"},
        {"letters after blanks", "a" + blanks + "AB" + "c", "aabc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VendorResolver::slug(c.text), c.slug) << c.name;
    }
}

// Only the first colon counts, so later ones belong to the plug-in's name. A missing colon and a
// blank vendor both give nullopt, which is what lets key() go on to the next name.
TEST(VendorResolver, VendorNameIsTheTrimmedTextBeforeTheFirstColon) {
    const struct {
        const char* auName;
        std::optional<std::string> vendor;
    } cases[] = {
        {"Acme: Synth", "Acme"}, {" \tAcme Audio : Pad: Two", "Acme Audio"},
        {"Synth", std::nullopt}, {" : Pad", std::nullopt},
        {":Pad", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VendorResolver::vendorName(c.auName), c.vendor) << c.auName;
    }
}

// Lookups neither fold case nor make slugs, so a caller must pass the text in the form the table
// uses: lowercase for aliases, the written name "Plugin Alliance" for distributors.
TEST(VendorTable, RowsAreExactLookups) {
    EXPECT_EQ(VendorTable::row(VendorTable::aliases(), "digidesign"), "avid");
    EXPECT_EQ(VendorTable::row(VendorTable::aliases(), "Digidesign"), std::nullopt);
    EXPECT_EQ(VendorTable::row(VendorTable::distributors(), "Plugin Alliance"), "plugin-alliance");
    EXPECT_EQ(VendorTable::row(VendorTable::distributors(), "plugin alliance"), std::nullopt);
    EXPECT_EQ(VendorTable::row(VendorTable::displayNames(), "aom-factory"), "AOM");
    EXPECT_EQ(VendorTable::row(VendorTable::versionFormat(), "plugin-alliance"), PluginFormat::vst3);
    EXPECT_TRUE(VendorTable::formatsNumberedDifferently().contains("plugin-alliance"));
}

} // namespace
} // namespace td
