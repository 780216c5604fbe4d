/*
 * Runs the FabFilter and Softube sources on small hand-built pages and checks the list of all
 * vendor sources. Helpers build the queries and the HTML, a ScriptedFetcher serves the page under
 * the address the source asks for, and the answer is compared whole with an expected release.
 * FabFilter answers per product, by matching page sections to the queries, while Softube gives one
 * release for the whole vendor. Both report a changed layout when a page yields no version, and
 * pass an HTTP status on as an error.
 */
#include "SourceExpectations.hpp"
#include "TDUpdates/Adapters/FabFilterSource.hpp"
#include "TDUpdates/Adapters/SoftubeSource.hpp"
#include "TDUpdates/Adapters/VendorSources.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using testing::errorOf;
using testing::installer;
using testing::release;
using testing::ScriptedFetcher;
using testing::ScriptedReply;

ProductQuery plugin(std::string productID, std::string vendorName, std::string name) {
    // The vendor key is the part before the bar: "fabfilter|proq4" gives "fabfilter". It must be
    // copied out before the next statement moves productID away.
    const std::string vendor = productID.substr(0, productID.find('|'));
    return ProductQuery{std::move(productID), vendor,       std::move(vendorName),
                        std::move(name),      std::nullopt, {PluginFormat::au, PluginFormat::vst3}};
}

// The fetcher looks replies up by exact address text, so this must equal what the source requests.
// The expected download links are this address plus a section's anchor.
const std::string fabFilterPage = "https://www.fabfilter.com/download";

// The id is the anchor that starts a section and returns in the expected link: the slug "pro-r-2"
// leads to "#download-pro-r-2".
std::string section(const std::string& slug, const std::string& name, const std::string& rest) {
    return "<div class=\"product\" id=\"download-" + slug + "\">\n<h2 class=\"h4\">Download " + name +
           "</h2>\n" + rest + "\n</div>\n";
}

TEST(FabFilterSource, MatchesEachSectionToAProduct) {
    const std::string image = "https://download.fabfilter.com/downloads/ffproq403.dmg";
    // Each section tries one rule. A version counts only before a dash, even across a line break
    // as in Pro-R 2. Pro-Q 4 appears twice, and the newer 4.03 has to win although it comes last.
    // The 9.9 above the first anchor must not be credited to Pro-C 3, whose own section has no
    // version.
    const std::string page =
        // Before the first anchor: belongs to no section.
        "<h2 class=\"h4\">Download FabFilter Pro-C 3</h2><p>9.9 &mdash; old</p>\n" +
        section("pro-q-4", "FabFilter Pro-Q 4",
                "<p>Version 4.02 &mdash; 3 March 2026</p><a href=\"https://download.fabfilter.com/downloads/"
                "ffproq402.dmg\">macOS</a><a "
                "href=\"https://download.fabfilter.com/downloads/ffproq402.exe\">Win</a>") +
        section("pro-r-2", "FabFilter Pro-R 2",
                "<p>2.1.3\n&mdash; May</p><a href=\"/download/pro-r\">Mac</a>") +
        section("saturn-2", "FabFilter Saturn 2", "<p>No version written here</p>") +
        section("timeless-3", "FabFilter Timeless 3", "<p>3.0 &mdash;</p>") +
        section("pro-c-3", "FabFilter Pro-C 3", "<p>Coming soon</p>") +
        section("pro-q-4-new", "FabFilter Pro-Q 4", "<p>4.03 &mdash;</p><a href=\"" + image + "\">macOS</a>");
    ScriptedFetcher fetcher;
    fetcher.script(fabFilterPage, page);
    // "Timeless 3" and "Timeless 3 (Mono)" share one key, so the Timeless section fits two queries
    // and is given to neither.
    const std::vector<ProductQuery> asked{
        plugin("fabfilter|proq4", "FabFilter", "Pro-Q 4"),
        plugin("fabfilter|pror2", "FabFilter", "FabFilter Pro-R 2 VST3"),
        plugin("fabfilter|timeless3", "FabFilter", "Timeless 3"),
        plugin("fabfilter|timeless3mono", "FabFilter", "Timeless 3 (Mono)"),
        plugin("fabfilter|proc3", "FabFilter", "Pro-C 3"),
        plugin("fabfilter|saturn2", "FabFilter", "Saturn 2"),
    };
    const auto answer = FabFilterSource().check(asked, fetcher);
    // Only two of the six queries get a release. Pro-Q 4 carries the .dmg as its installer. The
    // Pro-R 2 link names no installer file, so that release has only its page link.
    EXPECT_EQ(answer.releases,
              (std::map<std::string, FoundRelease>{
                  {"fabfilter|proq4", release("4.03", fabFilterPage + "#download-pro-q-4-new", std::nullopt,
                                              installer(image, "ffproq403.dmg"))},
                  {"fabfilter|pror2", release("2.1.3", fabFilterPage + "#download-pro-r-2", std::nullopt)},
              }));
    EXPECT_FALSE(answer.vendorWide.has_value());
    EXPECT_FALSE(answer.usage.has_value());
    testing::expectGuardedReads(fetcher, "fabfilter");

    // The first of the two Pro-Q 4 sections alone.
    ScriptedFetcher single;
    // Cutting the page at the Pro-R 2 anchor leaves 4.02 as the sole Pro-Q 4 version. The link
    // then has to name the first section's anchor, and the .dmg is chosen over the .exe beside it.
    single.script(fabFilterPage, page.substr(0, page.find("id=\"download-pro-r-2\"")));
    EXPECT_EQ(FabFilterSource().check(asked, single).releases.at("fabfilter|proq4"),
              release("4.02", fabFilterPage + "#download-pro-q-4", std::nullopt,
                      installer("https://download.fabfilter.com/downloads/ffproq402.dmg", "ffproq402.dmg")));
}

std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(FabFilterSource, FailsWithoutAnyUsableSection) {
    // An error means that no section gave a version. A section that has one but fits no query is a
    // normal, empty answer, as the Volcano row shows. In the long row, 50,000 copies of "1." stand
    // before the version, and the 4.02 behind them is not reported.
    const struct {
        std::string name;
        ScriptedReply reply;
        std::optional<SourceError> error;
    } cases[] = {
        {"no sections",
         {200, "<h2 class=\"h4\">Download FabFilter Pro-Q 4</h2><p>4.02 &mdash;</p>"},
         SourceError::layoutChanged("fabfilter.com")},
        {"sections without versions",
         {200, section("pro-q-4", "FabFilter Pro-Q 4", "<p>4.02</p>")},
         SourceError::layoutChanged("fabfilter.com")},
        {"a version behind 100 KB of dotted digits that the version search backtracks over",
         {200, section("pro-q-4", "FabFilter Pro-Q 4", "<p>" + repeated("1.", 50000) + "x 4.02 &mdash;</p>")},
         SourceError::layoutChanged("fabfilter.com")},
        {"sections matching nothing asked",
         {200, section("volcano-3", "FabFilter Volcano 3", "3.1 &mdash;")},
         std::nullopt},
        {"status 500", {500, ""}, SourceError::http(500, "fabfilter.com")},
    };
    for (const auto& testCase : cases) {
        ScriptedFetcher fetcher;
        fetcher.script(fabFilterPage, testCase.reply);
        // Declared outside the lambda so that it stays empty when the check throws; the last
        // expectation then holds for both outcomes.
        SourceAnswer answer;
        EXPECT_EQ(errorOf([&] {
                      answer = FabFilterSource().check({plugin("fabfilter|proq4", "FabFilter", "Pro-Q 4")},
                                                       fetcher);
                  }),
                  testCase.error)
            << testCase.name;
        EXPECT_TRUE(answer.releases.empty()) << testCase.name;
    }
}

const std::string softubeIndex = "https://www.softube.com/release-notes";

std::string entry(const std::string& path, const std::string& version) {
    return "<li><a href=\"" + path + "\">\n  <span>Release Notes for version " + version +
           "</span></a></li>\n";
}

// Of 2.5.9, 2.10.0, 2.10.0 and 2.9 the numerically highest wins, and of the two equal entries the
// first, so the notes link ends in "2-10-0" and not "2-10-0-again". The relative path is resolved
// against the site.
TEST(SoftubeSource, ReportsTheNewestEntryForTheWholeVendor) {
    const std::string index =
        "<ul>" + entry("/release-notes/2-5-9", "2.5.9") + entry("/release-notes/2-10-0", "2.10.0") +
        entry("/release-notes/2-10-0-again", "2.10.0") + entry("/release-notes/2-9", "2.9") + "</ul>";
    // The answer must be the same whether or not any product is asked for, since it belongs to the
    // vendor.
    for (const auto& asked :
         {std::vector<ProductQuery>{},
          std::vector<ProductQuery>{plugin("softube|tapeecho", "Softube", "Tape Echo")}}) {
        ScriptedFetcher fetcher;
        fetcher.script(softubeIndex, index);
        const auto answer = SoftubeSource().check(asked, fetcher);
        EXPECT_TRUE(answer.releases.empty());
        EXPECT_EQ(answer.vendorWide,
                  release("2.10.0", std::nullopt, "https://www.softube.com/release-notes/2-10-0"));
        testing::expectGuardedReads(fetcher, "softube");
    }
    ScriptedFetcher empty;
    // The entry has the right form but no number in its version, which counts as a changed layout
    // and not as an empty answer.
    empty.script(softubeIndex,
                 "<a href=\"/release-notes/x\"><span>Release Notes for version beta</span></a>");
    EXPECT_EQ(errorOf([&] { (void)SoftubeSource().check({}, empty); }),
              SourceError::layoutChanged("softube.com"));
    ScriptedFetcher failing;
    failing.script(softubeIndex, ScriptedReply(500, "down"));
    EXPECT_EQ(errorOf([&] { (void)SoftubeSource().check({}, failing); }),
              SourceError::http(500, "softube.com"));
}

TEST(VendorSources, ListsTheSixSourcesInOrder) {
    std::vector<std::string> ids;
    std::vector<bool> plugins;
    for (const auto& source : VendorSources::all()) {
        ids.push_back(source->id());
        plugins.push_back(source->checksPlugins());
        // The two flags must differ, so each source checks either plugins or apps, never both or
        // neither.
        EXPECT_NE(source->checksPlugins(), source->checksApps()) << source->id();
    }
    EXPECT_EQ(ids,
              (std::vector<std::string>{"fabfilter", "softube", "cockos", "apple", "ableton", "bitwig"}));
    EXPECT_EQ(plugins, (std::vector<bool>{true, true, false, false, false, false}));
    // Both calls must give the same object: the list is shared, not built anew for each caller.
    EXPECT_EQ(&VendorSources::all(), &VendorSources::all());
}

} // namespace
} // namespace td
