#include "SourceExpectations.hpp"
#include "TDUpdates/Adapters/AbletonSource.hpp"
#include "TDUpdates/Adapters/AppleSource.hpp"
#include "TDUpdates/Adapters/BitwigSource.hpp"
#include "TDUpdates/Adapters/CockosSource.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using testing::errorOf;
using testing::installer;
using testing::release;
using testing::ScriptedFetcher;
using testing::ScriptedReply;

ProductQuery app(std::string productID, std::string name) {
    // The vendor is the part before the bar, or the whole ID if there is none. It has to be taken
    // before productID is moved from on the next line.
    const std::string vendor = productID.substr(0, productID.find('|'));
    return ProductQuery{std::move(productID), vendor, vendor, std::move(name), std::nullopt, {}};
}

const std::string live12 = "https://www.ableton.com/en/release-notes/live-12/";
const std::string live11 = "https://www.ableton.com/en/release-notes/live-11/";

const std::string live12Page = R"(<html><body>
<h2 class="release">12.1.5 Release Notes</h2><ul><li>Fixes</li></ul>
<h2 id="x">
  12.1.10 Release Notes</h2>
<h2>120.1 Release Notes</h2>
<h3>12.9 Release Notes</h3>
<h2>11.3.4 Release Notes</h2>
</body></html>)";

TEST(AbletonSource, ReadsOnePagePerGeneration) {
    ScriptedFetcher fetcher;
    fetcher.script(live12, live12Page);
    fetcher.script(live11, "<h2>11.3.4 Release Notes</h2><h2>11.3.13 Release Notes</h2>");
    const AbletonSource source;
    // Two of the four products are to be skipped: ableton|live has no generation number and
    // acme|live12 belongs to another vendor.
    const auto answer = source.check({app("ableton|live11", "Live 11"), app("ableton|live", "Live"),
                                      app("acme|live12", "Live 12"), app("ableton|live12", "Live 12")},
                                     fetcher);
    // Two pages for four products shows that the skipped ones caused no reading.
    EXPECT_EQ(fetcher.requestedURLs(), (std::vector<std::string>{live11, live12}));
    testing::expectGuardedReads(fetcher, "ableton");
    // The page read is reported as the release notes address, and no download address is given.
    EXPECT_EQ(answer.releases, (std::map<std::string, FoundRelease>{
                                   {"ableton|live11", release("11.3.13", std::nullopt, live11)},
                                   {"ableton|live12", release("12.1.10", std::nullopt, live12)},
                               }));
    EXPECT_FALSE(answer.vendorWide || answer.usage || answer.failedChunks != 0 || !answer.successors.empty());

    // Nothing is scripted here, because a product without a generation must give an empty answer
    // before any request is made.
    ScriptedFetcher none;
    EXPECT_EQ(source.check({app("ableton|live", "Live")}, none), SourceAnswer{});
    EXPECT_TRUE(none.requests().empty());
}

TEST(AbletonSource, FailsTheWholeCheck) {
    const AbletonSource source;
    const std::vector<ProductQuery> both{app("ableton|live11", "Live 11"), app("ableton|live12", "Live 12")};
    ScriptedFetcher olderOnly;
    olderOnly.script(live11, "<h2>11.3.4 Release Notes</h2>");
    // Neither heading is for generation 12; 1.2 must not pass for it when the dot is ignored. The
    // good version 11 page doesn't save the check, as one unreadable page fails it all.
    olderOnly.script(live12, "<h2>11.3.4 Release Notes</h2><h2>1.2 Release Notes</h2>");
    EXPECT_EQ(errorOf([&] { (void)source.check(both, olderOnly); }),
              SourceError::layoutChanged("ableton.com"));

    ScriptedFetcher missing;
    missing.script(live11, ScriptedReply(404, "not here"));
    EXPECT_EQ(errorOf([&] { (void)source.check(both, missing); }), SourceError::http(404, "ableton.com"));
    // The first failure stops the check, so the second page, which isn't scripted, is never asked
    // for.
    EXPECT_EQ(missing.requests().size(), 1U);
}

const std::string lookup = "https://itunes.apple.com/lookup?bundleId=com.apple.logic10";

TEST(AppleSource, ReadsTheStoreLookup) {
    const AppleSource source;
    // GarageBand is asked for along with Logic Pro but gets no release and no request, as the
    // source looks up only Logic.
    const std::vector<ProductQuery> asked{app("apple|garageband", "GarageBand"),
                                          app("apple|logicpro", "Logic Pro")};
    // Each case expects either a release or an error. Only the first result supplies the version,
    // yet every entry must be an object, so a stray 3 after a good result still fails. The version
    // must be text: 11.2 as a number is refused. The track address is optional, and one that
    // doesn't parse is dropped without losing the version.
    const struct {
        std::string name;
        ScriptedReply reply;
        std::optional<FoundRelease> found;
        std::optional<SourceError> error;
    } cases[] = {
        {"full answer",
         {200,
          R"({"resultCount":1,"results":[{"version":"11.2","trackViewUrl":"https://apps.apple.com/app/id1"}]})"},
         release("11.2", "https://apps.apple.com/app/id1", std::nullopt),
         std::nullopt},
        {"results holding a non-object",
         {200, R"({"results":[{"version":"11.2"}, 3]})"},
         std::nullopt,
         SourceError::layoutChanged("apple.com")},
        {"only the first result counts, no track address",
         {200, R"({"results":[{"version":"11.2"},{"version":"12.0"}]})"},
         release("11.2", std::nullopt, std::nullopt),
         std::nullopt},
        {"track address that is no URL",
         {200, R"({"results":[{"version":"11.2","trackViewUrl":"not a url"}]})"},
         release("11.2", std::nullopt, std::nullopt),
         std::nullopt},
        {"empty results",
         {200, R"({"resultCount":0,"results":[]})"},
         std::nullopt,
         SourceError::layoutChanged("apple.com")},
        {"version not text",
         {200, R"({"results":[{"version":11.2}]})"},
         std::nullopt,
         SourceError::layoutChanged("apple.com")},
        {"not an object",
         {200, R"([{"version":"11.2"}])"},
         std::nullopt,
         SourceError::layoutChanged("apple.com")},
        {"not JSON", {200, "<html>"}, std::nullopt, SourceError::layoutChanged("apple.com")},
        {"status 404", {404, "{}"}, std::nullopt, SourceError::http(404, "apple.com")},
    };
    for (const auto& testCase : cases) {
        ScriptedFetcher fetcher;
        fetcher.script(lookup, testCase.reply);
        SourceAnswer answer;
        // The answer lives outside the lambda so that it can be inspected afterwards; when the
        // check throws, it stays empty.
        EXPECT_EQ(errorOf([&] { answer = source.check(asked, fetcher); }), testCase.error) << testCase.name;
        if (testCase.found) {
            EXPECT_EQ(answer.releases,
                      (std::map<std::string, FoundRelease>{{"apple|logicpro", *testCase.found}}))
                << testCase.name;
        }
        // Exactly one lookup is made whatever the reply, so a failure isn't tried again.
        EXPECT_EQ(fetcher.requestedURLs(), std::vector<std::string>{lookup}) << testCase.name;
        testing::expectGuardedReads(fetcher, testCase.name);
    }
    ScriptedFetcher none;
    EXPECT_EQ(source.check({app("apple|garageband", "GarageBand")}, none), SourceAnswer{});
    EXPECT_TRUE(none.requests().empty());
}

const std::string bitwigPage = "https://www.bitwig.com/download/";
// The version is part of the path, which lets the source tell a link for the current release from
// one for an older release.
const std::string bitwigLink = "https://www.bitwig.com/dl/Bitwig%20Studio/5.3.2/installer_mac/";

TEST(BitwigSource, OffersTheInstallerOnlyWhenThePageLinksIt) {
    const BitwigSource source;
    const std::vector<ProductQuery> asked{app("bitwig|bitwigstudio", "Bitwig Studio")};
    // The version may follow the tag after a line break or a space. Of the two listed, 5.3.2 is
    // both the first and the highest.
    const std::string heading =
        "<p><strong>Download</strong>\n  Bitwig Studio 5.3.2</p><p><strong>Download</strong> "
        "Bitwig Studio 5.2.7</p>";
    // The installer is offered only if the page holds the quoted link for the version just found.
    // A link to 5.2.7 beside a heading for 5.3.2 doesn't count, nor does the right address without
    // quotes. The file name is the last part of the path, installer_mac.
    const struct {
        std::string name;
        std::string page;
        std::optional<FoundInstaller> offered;
    } cases[] = {
        {"linked", heading + "<a href=\"" + bitwigLink + "\">macOS</a>",
         installer(bitwigLink, "installer_mac")},
        {"not linked", heading + "<a href=\"/download/\">macOS</a>", std::nullopt},
        {"older version linked",
         heading + "<a href=\"https://www.bitwig.com/dl/Bitwig%20Studio/5.2.7/installer_mac/\">macOS</a>",
         std::nullopt},
        {"link without quotes", heading + "<a href=" + bitwigLink + ">macOS</a>", std::nullopt},
    };
    for (const auto& testCase : cases) {
        ScriptedFetcher fetcher;
        fetcher.script(bitwigPage, testCase.page);
        // The release itself is reported in every case, with the page as its download address;
        // only the installer depends on the link.
        EXPECT_EQ(source.check(asked, fetcher).releases,
                  (std::map<std::string, FoundRelease>{
                      {"bitwig|bitwigstudio", release("5.3.2", bitwigPage, std::nullopt, testCase.offered)}}))
            << testCase.name;
        testing::expectGuardedReads(fetcher, testCase.name);
    }
    ScriptedFetcher noVersion;
    // The heading is there but has no number, which counts as a changed layout and not as an empty
    // answer.
    noVersion.script(bitwigPage, "<strong>Download</strong> Bitwig Studio");
    EXPECT_EQ(errorOf([&] { (void)source.check(asked, noVersion); }),
              SourceError::layoutChanged("bitwig.com"));
    ScriptedFetcher none;
    EXPECT_EQ(source.check({app("bitwig|other", "Other")}, none), SourceAnswer{});
    EXPECT_TRUE(none.requests().empty());
}

const std::string reaperPage = "https://www.reaper.fm/download.php";

TEST(CockosSource, FindsTheUniversalBlockAndImage) {
    const CockosSource source;
    const std::vector<ProductQuery> asked{app("cockos|reaper", "REAPER")};
    // The link is relative, so the expected installer address is this path resolved against the
    // page's own address.
    const std::string image = R"(<a href="files/7.x/reaper731_universal.dmg">Download</a>)";
    // The closing h3 tag takes up 5 characters of the gap, so a gap of 400 means 395 spaces. The
    // gap must be at least 5, as the unsigned subtraction would wrap round below that. The Windows
    // version 7.30 comes first, so taking the first version on the page would give the wrong
    // answer.
    const auto withGap = [](std::size_t gap) {
        // The gap counts the characters between "macOS Universal" and "REAPER v".
        return "<h3>Windows</h3>REAPER v7.30<h3>macOS Universal</h3>" + std::string(gap - 5, ' ') +
               "REAPER v7.31";
    };
    // A gap of 400 characters is still accepted and 401 is not. The image link may stand before or
    // after the version block. An arm64 image isn't taken for the universal one, but the release
    // is then still reported without an installer.
    const struct {
        std::string name;
        std::string page;
        std::optional<FoundRelease> found;
    } cases[] = {
        {"block and image", withGap(400) + image,
         release("7.31", reaperPage, "https://www.reaper.fm/whatsnew.txt",
                 installer("https://www.reaper.fm/files/7.x/reaper731_universal.dmg",
                           "reaper731_universal.dmg"))},
        {"image before the block", image + withGap(6),
         release("7.31", reaperPage, "https://www.reaper.fm/whatsnew.txt",
                 installer("https://www.reaper.fm/files/7.x/reaper731_universal.dmg",
                           "reaper731_universal.dmg"))},
        {"no image", withGap(5) + R"(<a href="files/7.x/reaper731_arm64.dmg">)",
         release("7.31", reaperPage, "https://www.reaper.fm/whatsnew.txt")},
        {"version beyond 400 characters", withGap(401) + image, std::nullopt},
    };
    for (const auto& testCase : cases) {
        ScriptedFetcher fetcher;
        fetcher.script(reaperPage, testCase.page);
        SourceAnswer answer;
        const auto error = errorOf([&] { answer = source.check(asked, fetcher); });
        if (testCase.found) {
            EXPECT_EQ(error, std::nullopt) << testCase.name;
            EXPECT_EQ(answer.releases,
                      (std::map<std::string, FoundRelease>{{"cockos|reaper", *testCase.found}}))
                << testCase.name;
        } else {
            // Failing to find the version is an error even when the image link is present, as in
            // the last case.
            EXPECT_EQ(error, SourceError::layoutChanged("reaper.fm")) << testCase.name;
        }
        testing::expectGuardedReads(fetcher, testCase.name);
    }
    ScriptedFetcher missing;
    missing.script(reaperPage, ScriptedReply(404, ""));
    EXPECT_EQ(errorOf([&] { (void)source.check(asked, missing); }), SourceError::http(404, "reaper.fm"));
}

TEST(ApplicationSources, CheckApplicationsOnly) {
    // The list is filled step by step because unique_ptr can't be copied out of an initializer
    // list; the lambda still lets the vector be const.
    const std::vector<std::unique_ptr<VendorSource>> sources = [] {
        std::vector<std::unique_ptr<VendorSource>> made;
        made.push_back(std::make_unique<AbletonSource>());
        made.push_back(std::make_unique<AppleSource>());
        made.push_back(std::make_unique<BitwigSource>());
        made.push_back(std::make_unique<CockosSource>());
        return made;
    }();
    for (const auto& source : sources) {
        EXPECT_FALSE(source->checksPlugins()) << source->id();
        EXPECT_TRUE(source->checksApps()) << source->id();
        // Each source answers for one vendor key, equal to its own ID. The same key is the part
        // before the bar in the product IDs used above.
        EXPECT_EQ(source->vendorKeys(), std::set<std::string>{source->id()});
    }
}

} // namespace
} // namespace td
