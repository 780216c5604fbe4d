/*
 * Pins the helpers that sources use to read pages and compare names: picking the newest version
 * text, fetching a page within one site, reducing names to keys, matching a name to a query, and
 * flattening a name to one line. Most tests are tables of inputs and expected results, and each
 * fetch case gets its own ScriptedFetcher, so no state passes between cases. ProductMatcher::match
 * builds on the same reduced names that ProductMatcher::key returns, unless aliases are given.
 */
#include "ScriptedFetcher.hpp"
#include "TDUpdates/PageVersion.hpp"
#include "TDUpdates/ProductMatcher.hpp"
#include "TDUpdates/SingleLineName.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// Versions are compared number by number, so 1.10 beats 1.9 although it sorts lower as text. An
// added ".0" does not make a version newer, so 2.0 stays. Text without a number loses to one that
// has it but is returned when it stands alone, so a caller cannot take the result for a number.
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
        // Neither path can pass by accident: a body returned in an error row is compared with
        // nullopt, and so is an error thrown in a body row.
        try {
            const auto body = PageVersion::fetch(url, "vendor.example", fetcher);
            EXPECT_EQ(body, testCase.body) << testCase.name;
        } catch (const SourceError& error) {
            EXPECT_EQ(error, testCase.error) << testCase.name << ": " << error.what();
        }
        // One request even when the read fails: fetch does not try again.
        ASSERT_EQ(fetcher.requests().size(), 1U) << testCase.name;
        const auto& recorded = fetcher.requests().front();
        EXPECT_TRUE(recorded.guarded) << testCase.name;
        // The cap is written out as a number, 8388608 bytes, so a change to maxPageBytes is
        // noticed here; the table row above moves along with the constant.
        EXPECT_EQ(recorded.maxBytes, 8 * 1024 * 1024) << testCase.name;
        EXPECT_EQ(recorded.request.method, "GET");
        EXPECT_EQ(recorded.request.timeout, Seconds(30));
        EXPECT_TRUE(recorded.request.headers.empty());
    }
}

// The key drops the leading vendor, a part such as "(Mono)" and format words at the end, then
// keeps lower-case letters and digits. Several endings can go in turn, as in "VST3 Plugin", but
// "Plugin Host" keeps its first word because it is not at the end. A name equal to the vendor
// stays, so the key does not become empty.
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

TEST(ProductMatcher, MatchesOneQueryOrNone) {
    const std::vector<ProductQuery> queries{
        {"acme|delay3", "acme", "Acme", "Delay 3", std::nullopt, {}},
        {"acme|echo", "acme", "Acme", "Echo", std::nullopt, {}},
        {"acme|echomono", "acme", "Acme", "Echo (Mono)", std::nullopt, {}},
    };
    EXPECT_EQ(ProductMatcher::match("Acme Delay 3 VST3", "Acme", queries, {})->productID, "acme|delay3");
    // ClaudeSource does settle an exact "Echo" in its own test, so that step lies outside match.
    EXPECT_EQ(ProductMatcher::match("Echo", "Acme", queries, {}), std::nullopt); // two queries share the key
    EXPECT_EQ(ProductMatcher::match("Chorus", "Acme", queries, {}), std::nullopt);

    // Aliases win over names: "Delay 3" goes to Echo here. The lookup form keeps parentheses, as
    // "delay(beta)" shows, unlike key(), which drops "(Mono)". An alias to a product that was not
    // asked for, such as Chorus, gives no match.
    const ProductMatcher::Aliases aliases{
        {"delay3", "acme|echo"}, {"delay(beta)", "acme|delay3"}, {"chorus", "acme|chorus"}};
    EXPECT_EQ(ProductMatcher::match("Delay 3", "Acme", queries, aliases)->productID, "acme|echo");
    EXPECT_EQ(ProductMatcher::match("Delay (Beta)", "Acme", queries, aliases)->productID, "acme|delay3");
    EXPECT_EQ(ProductMatcher::match("Chorus", "Acme", queries, aliases), std::nullopt);
    // With aliases, names are not compared at all.
    EXPECT_EQ(ProductMatcher::match("Echo (Mono)", "Acme", queries, aliases), std::nullopt);
}

// Runs of blanks, line breaks and control characters become one space, and the ends are trimmed
// before the cut, which is why limit 6 leaves "Delay " with its space. The limit counts characters
// as a reader sees them, not bytes: the "e" and its combining accent are one, so limit 2 keeps
// four bytes.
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
