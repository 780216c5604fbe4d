/*
 * Runs version picking, page reading, product matching and name shortening against tables of
 * inputs and expected results. Page reads go to a ScriptedFetcher, which answers from a script and
 * records the request, so a case can check both the outcome and how the page was asked for. Key
 * making is also compared with a slower, pattern-based version of the same rule, on random names
 * that are the same in each run. The tests share no mutable state and can run in any order.
 */
#include "ScriptedFetcher.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"
#include "TDUpdates/Finding/ProductMatcher.hpp"
#include "TDUpdates/Finding/SingleLineName.hpp"

#include <gtest/gtest.h>
#include <random>

namespace td {
namespace {

// The order is by version number, not by text: "1.10" beats "1.9". Equal versions keep the first
// text, so "2.0" wins over "2.0.0". Text without a number loses to any numbered one but is still
// returned when it stands alone, and an empty list gives none. The winner comes back as written,
// "v3.1 (build 4)" included.
TEST(PageVersion, PicksTheNewestTextUnchanged) {
    const struct {
        std::vector<std::string> versions;
        std::optional<std::string> newest;
    } cases[] = {
        {{"1.2", "1.10", "1.9"}, "1.10"},
        {{"2.0", "2.0.0"}, "2.0"},
        {{"beta", "0.1"}, "0.1"},
        {{"beta"}, "beta"},
        {{}, std::nullopt},
        {{"v3.1 (build 4)", "3.0"}, "v3.1 (build 4)"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(PageVersion::newest(testCase.versions), testCase.newest)
            << ::testing::PrintToString(testCase.versions);
    }
}

TEST(PageVersion, ReadsAPageThroughTheGuardedFetch) {
    const std::string address = "https://www.vendor.example/notes";
    const auto url = *URL::parse(address);
    const struct {
        std::string name;
        testing::ScriptedReply reply;
        std::optional<std::string> body;
        std::optional<SourceError> error;
    } cases[] = {
        {"plain page", {200, "caf\xC3\xA9"}, "caf\xC3\xA9", std::nullopt},
        {"invalid UTF-8 replaced",
         {200, "a\xFF"
               "b"},
         "a\xEF\xBF\xBD"
         "b",
         std::nullopt},
        {"redirect within the site", {200, "ok", "https://cdn.vendor.example/notes"}, "ok", std::nullopt},
        {"204", {204, ""}, std::nullopt, SourceError::http(204, "vendor.example")},
        {"304", {304, ""}, std::nullopt, SourceError::http(304, "vendor.example")},
        {"redirect off the site",
         {200, "x", "https://evil.example/notes"},
         std::nullopt,
         SourceError::unreachable("www.vendor.example")},
        {"redirect to plain HTTP",
         {200, "x", "http://www.vendor.example/notes"},
         std::nullopt,
         SourceError::unreachable("www.vendor.example")},
        {"page over the cap",
         {200, std::string(PageVersion::maxPageBytes + 1, 'a')},
         std::nullopt,
         SourceError::unreachable("www.vendor.example")},
        {"transport failure", testing::ScriptedReply(SourceError::unreachable("www.vendor.example")),
         std::nullopt, SourceError::unreachable("www.vendor.example")},
    };
    for (const auto& testCase : cases) {
        testing::ScriptedFetcher fetcher;
        fetcher.script(address, testCase.reply);
        try {
            // A call that returns where an error is expected still fails here, because its text is
            // compared with an empty optional. A throw where text is expected fails the same way
            // in the handler.
            const auto body = PageVersion::fetch(url, "vendor.example", fetcher);
            EXPECT_EQ(body, testCase.body) << testCase.name;
        } catch (const SourceError& error) {
            EXPECT_EQ(error, testCase.error) << testCase.name << ": " << error.what();
        }
        // Redirects are scripted as the final address of a single reply, so one fetch leaves one
        // record, even when it fails.
        ASSERT_EQ(fetcher.requests().size(), 1U) << testCase.name;
        const auto& recorded = fetcher.requests().front();
        EXPECT_TRUE(recorded.guarded) << testCase.name;
        // The cap is written out as 8,388,608 bytes rather than taken from
        // PageVersion::maxPageBytes, so changing that constant fails here.
        EXPECT_EQ(recorded.maxBytes, 8 * 1024 * 1024) << testCase.name;
        EXPECT_EQ(recorded.request.method, "GET");
        EXPECT_EQ(recorded.request.timeout, Seconds(30));
        EXPECT_TRUE(recorded.request.headers.empty());
    }
}

// Format words come off only at the end and one after another: "Delay 3 VST3 Plugin" gives
// "delay3", but "Plugin Host" keeps its first word. A leading vendor name is dropped unless
// nothing would remain, so "Acme" by "Acme" stays "acme".
TEST(ProductMatcher, KeysNamesWithoutSuffixesAndVendor) {
    const struct {
        const char* name;
        const char* vendor;
        const char* key;
    } cases[] = {
        {"Acme Delay 3 VST3", "Acme", "delay3"},
        {"Delay 3 (Mono)", "Acme", "delay3"},
        {"Acme", "Acme", "acme"},
        {"Tape Echo 2 Plug-In AU", "Acme", "tapeecho2"},
        {"Delay 3 VST3 Plugin", "Acme", "delay3"},
        {"Plugin Host", "Acme", "pluginhost"},
        {"Pro-Q 4", "FabFilter", "proq4"},
        {"Reverb_X au", "", "reverbx"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ProductMatcher::key(testCase.name, testCase.vendor), testCase.key) << testCase.name;
    }
}

/// The key with the format words taken off by their pattern.
std::string keyByPattern(std::string_view name) {
    // The blank before the word is required, so a name that consists of "VST3" alone keeps it.
    static const RegularExpression trailingWord(R"((?i)\s+(plug-?in|vst3|au)$)");
    std::string cleaned = ProductNamer::cleanName(name);
    // One match removes one word, so stacked words need the loop: "Delay VST3 Plugin" becomes
    // "Delay VST3", then "Delay". Each round shortens the text, so the loop ends.
    while (const auto found = trailingWord.firstMatch(cleaned)) {
        cleaned.erase(found->start(), found->end() - found->start());
    }
    return ProductNamer::nameKey(cleaned);
}

/// Short random names made of format words and the pieces around them that the rule looks at:
/// blanks and line breaks of several kinds, letters whose case folding is unusual (long s, the st
/// ligature, the Kelvin sign) and bytes that are not UTF-8. The same seed gives the same names.
std::vector<std::string> formatWordProbes(std::uint32_t seed, std::size_t count) {
    static const std::vector<std::string> pieces{
        " ",      "\t",      "\n",     "\r",   "\r\n", "\v",  "\u00A0", "\u2028", "\u0085", "\u3000",
        "-",      "a",       "A",      "u",    "U",    "3",   "in",     "IN",     "plug",   "Plug",
        "plugin", "Plug-In", "PLUGIN", "vst3", "VST3", "VST", "V",      "s",      "t",      "\u017F",
        "\uFB06", "\u212A",  "\u0130", "\xFF", "\xC2", "x",   "Delay",  "(Mono)", "x64"};
    // The standard fixes the output of mt19937 for a seed. Taking remainders instead of using a
    // distribution class, whose results differ between libraries, keeps the names equal on every
    // platform.
    std::mt19937 random(seed);
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        // Lengths run from 0 to 7 pieces, so empty names are tried too.
        const auto length = random() % 8;
        for (std::size_t piece = 0; piece < length; ++piece) {
            text += pieces[random() % pieces.size()];
        }
        out.push_back(std::move(text));
    }
    return out;
}

TEST(ProductMatcher, KeyTakesOffTheFormatWordsAsTheirPatternDoes) {
    for (const auto& name : formatWordProbes(7, 40000)) {
        // The vendor is empty because keyByPattern knows nothing of vendors. The assertion stops
        // at the first difference, and PrintToString shows blanks and broken bytes as escapes.
        ASSERT_EQ(ProductMatcher::key(name, ""), keyByPattern(name)) << ::testing::PrintToString(name);
    }
}

TEST(ProductMatcher, KeyOfNamesWithLongRunsOfBlanks) {
    // The pattern backtracks over such a run from each of its positions: seconds for 10 KB.
    const std::string blanks(20000, ' ');
    // U+00A0 takes two bytes in UTF-8, so 10,000 of them match the 20,000 bytes of plain blanks.
    std::string nonBreaking;
    for (int i = 0; i < 10000; ++i) {
        nonBreaking += "\u00A0";
    }
    const struct {
        const char* name;
        std::string text;
        std::string key;
    } cases[] = {
        {"a word after the run", "Delay" + blanks + "x VST3", "delayx"},
        {"no word after the run", "Delay" + blanks + "x", "delayx"},
        {"words after no-break spaces", "Delay" + nonBreaking + "x" + nonBreaking + "Plug-In au", "delayx"},
        {"the run before the word", "Delay x" + blanks + "VST3", "delayx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductMatcher::key(c.text, "Acme"), c.key) << c.name;
    }
}

TEST(ProductMatcher, MatchesOneQueryOrNone) {
    // The last two queries both reduce to the key "echo"; they are there to make a name ambiguous.
    const std::vector<ProductQuery> queries{
        {"acme|delay3", "acme", "Acme", "Delay 3", std::nullopt, {}},
        {"acme|echo", "acme", "Acme", "Echo", std::nullopt, {}},
        {"acme|echomono", "acme", "Acme", "Echo (Mono)", std::nullopt, {}},
    };
    EXPECT_EQ(ProductMatcher::match("Acme Delay 3 VST3", "Acme", queries, {})->productID, "acme|delay3");
    EXPECT_EQ(ProductMatcher::match("Echo", "Acme", queries, {}), std::nullopt); // two queries share the key
    EXPECT_EQ(ProductMatcher::match("Chorus", "Acme", queries, {}), std::nullopt);

    // Alias keys are lower-case names without blanks, with brackets kept, as "delay(beta)" shows.
    // The first alias sends "Delay 3" to Echo, against what its name would match. The last one
    // points at a product that is not among the queries, which yields no match.
    const ProductMatcher::Aliases aliases{
        {"delay3", "acme|echo"}, {"delay(beta)", "acme|delay3"}, {"chorus", "acme|chorus"}};
    EXPECT_EQ(ProductMatcher::match("Delay 3", "Acme", queries, aliases)->productID, "acme|echo");
    EXPECT_EQ(ProductMatcher::match("Delay (Beta)", "Acme", queries, aliases)->productID, "acme|delay3");
    EXPECT_EQ(ProductMatcher::match("Chorus", "Acme", queries, aliases), std::nullopt);
    // With aliases, names are not compared at all.
    EXPECT_EQ(ProductMatcher::match("Echo (Mono)", "Acme", queries, aliases), std::nullopt);
}

// Blanks at the ends are trimmed before the cut, not after it: a limit of 6 leaves "Delay " with
// its blank. Tabs, line breaks, U+2028 and control characters turn into blanks. The limit counts
// characters as a reader sees them, so a limit of 2 keeps "R" and the accented "e" together, four
// bytes in all.
TEST(SingleLineName, MakesOneShortLine) {
    const struct {
        std::string name;
        std::size_t limit;
        std::string line;
    } cases[] = {
        {"  Delay\t3\n(Mono) ", 120, "Delay 3 (Mono)"},
        {"  Delay\t3\n(Mono) ", 5, "Delay"},
        {"  Delay\t3\n(Mono) ", 6, "Delay "},
        {" \t\n\xC2\xA0", 120, ""},
        {"Re\xCC\x81verb\xE2\x80\xA8X\x01Y", 120, "Re\xCC\x81verb X Y"},
        {"Re\xCC\x81verb", 2, "Re\xCC\x81"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(singleLineName(testCase.name, testCase.limit), testCase.line) << testCase.name;
    }
}

} // namespace
} // namespace td
