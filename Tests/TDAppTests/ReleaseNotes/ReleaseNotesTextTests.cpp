/*
 * Checks the way release notes take from JSON text to a short excerpt. ReleaseNotesText::decode
 * turns the JSON into a list of headings, items and paragraphs, and ReleaseNotesText::excerpt
 * picks the section about one version out of such a list, tidies it, cuts it to size and turns it
 * down when it is unusable. The excerpt tests build their blocks directly, so they don't depend on
 * decode. The tests share nothing but three constant sample texts and can run in any order.
 */
#include "NotesFixtures.hpp"
#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using Blocks = std::vector<NotesBlock>;

// Damage to the frame, including a single list element that is no object, empties the whole
// result, while a bad block in a sound list is skipped by itself. In the last case "h12" reads as
// a heading of level 12, but "hx", "h" and "h-1" give no usable level and become paragraphs. An
// empty or null text and an absent or numeric kind drop the block, which leaves 7 of the 11
// blocks.
TEST(ReleaseNotesDecode, ReadsOnlyWellFormedBlocks) {
    const struct {
        std::string json;
        Blocks expected;
    } cases[] = {
        {"not json", {}},
        {R"([{"k":"p","t":"A"}])", {}},
        {R"({"title":"Notes"})", {}},
        {R"({"blocks":{"k":"p","t":"A"}})", {}},
        {R"({"blocks":[{"k":"p","t":"A"},3]})", {}},
        {R"({"title":"T","blocks":[{"k":"h3","t":"A"},{"k":"li","t":"B"},{"k":"p","t":"C"},)"
         R"({"k":"hx","t":"D"},{"k":"h","t":"E"},{"k":"h-1","t":"F"},{"k":"p","t":""},{"k":1,"t":"G"},)"
         R"({"t":"H"},{"k":"li","t":null},{"k":"h12","t":"I"}]})",
         {heading(3, "A"), item("B"), paragraph("C"), paragraph("D"), paragraph("E"), paragraph("F"),
          heading(12, "I")}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ReleaseNotesText::decode(testCase.json), testCase.expected) << testCase.json;
    }
}

// A surrogate without a partner becomes one U+FFFD and reading goes on right behind it: of two
// high surrogates before a low one, the first is replaced and the other two still join to U+1F600.
// Backslashes have to be read in pairs, so two of them before "ud800" mean a backslash and plain
// letters, while three mean a backslash and a lone surrogate.
TEST(ReleaseNotesDecode, ReadsALoneSurrogateAsAReplacementCharacter) {
    const struct {
        const char* name;
        std::string text;
        std::string decoded;
    } cases[] = {
        {"a lone high surrogate", R"(Fix \ud800)", "Fix \uFFFD"},
        {"a lone low surrogate", R"(\uDC00Fix)", "\uFFFDFix"},
        {"a high surrogate before another escape", R"(\ud83d\u0041)", "\uFFFDA"},
        {"a pair the wrong way round", R"(\ude00\ud83d)", "\uFFFD\uFFFD"},
        {"two high surrogates before a low one", R"(\ud83d\ud83d\ude00)", "\uFFFD\U0001F600"},
        {"a pair", R"(\ud83d\ude00 \u00e9)", "\U0001F600 \u00E9"},
        {"an escaped backslash before the letters", R"(\\ud800 \\\ud800)", "\\ud800 \\\uFFFD"},
    };
    for (const auto& c : cases) {
        // The text is still escaped JSON here. It goes between two intact blocks, so the
        // comparison also shows that a bad escape costs neither its own block nor its neighbours.
        const std::string json =
            R"({"blocks":[{"k":"h2","t":"2.1"},{"k":"li","t":")" + c.text + R"("},{"k":"p","t":"Last"}]})";
        EXPECT_EQ(ReleaseNotesText::decode(json),
                  (Blocks{heading(2, "2.1"), item(c.decoded), paragraph("Last")}))
            << c.name;
    }
}

// These texts have 43, 42 and 42 characters. Each is long enough to carry a section alone under
// the 40 character minimum checked further down, so shortening one can break tests that use it as
// the sole item.
const std::string fixA = "Fixed a crash when closing the mixer window";
const std::string fixB = "Improved loading of large sample libraries";
const std::string fixC = "Resolved an issue with MIDI learn on macOS";

TEST(ReleaseNotesExcerpt, TakesTheSectionUnderTheMatchingHeading) {
    // Version 2.1.1 comes first, so a search by mere prefix would stop at the wrong heading. The
    // level 3 heading "Fixes" lies below the level 2 of the section and stays inside it; the next
    // level 2 heading ends it.
    const Blocks page{heading(1, "Changelog"),
                      heading(2, "Version 2.1.1"),
                      item(fixA),
                      heading(2, "Version 2.1.0"),
                      item(fixB),
                      heading(3, "Fixes"),
                      item(fixC),
                      heading(2, "Version 2.0.9"),
                      item(fixA)};
    // The spaces around the version are ignored, and 2.1 finds 2.1.0 because zeros at the end
    // don't count.
    const auto found = ReleaseNotesText::excerpt(page, " 2.1 ");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (ReleaseNotesExcerpt{"Version 2.1.0", {item(fixB), heading(3, "Fixes"), item(fixC)}}));

    // A higher heading ends the section as well.
    const Blocks higher{heading(2, "2.1"), item(fixB), heading(1, "Older releases"), item(fixA)};
    EXPECT_EQ(ReleaseNotesText::excerpt(higher, "2.1"), (ReleaseNotesExcerpt{"2.1", {item(fixB)}}));
}

TEST(ReleaseNotesExcerpt, MatchesTheVersionOnlyAsAWholeNumber) {
    const struct {
        std::string heading;
        std::string version;
        bool matches;
    } cases[] = {
        {"2.1", "2.1", true},         {"v2.1", "2.1", true},
        {"V2.1.0", "2.1", true},      {"2.1.0.0 (build 7)", "2.1", true},
        {"Release 2", "2.0.0", true}, {"What is new in 3.10", "3.10", true},
        {"12.1", "2.1", false},       {"2.10", "2.1", false},
        {"2.1.1", "2.1", false},      {"2.1.0.3", "2.1", false},
        {"2.1.", "2.1", true},        {"1.2.1", "2.1", false},
        {"2.1", "beta", false},       {"2.1", ".0", false},
        {"2x1", "2.1", false},
    };
    for (const auto& testCase : cases) {
        // The two items make a body that passes the checks on content, so the heading alone
        // decides the outcome.
        const Blocks page{heading(2, testCase.heading), item(fixA), item(fixB)};
        EXPECT_EQ(ReleaseNotesText::excerpt(page, testCase.version).has_value(), testCase.matches)
            << testCase.heading << " / " << testCase.version;
    }
}

TEST(ReleaseNotesExcerpt, RestartsAtAShortLineNamingTheVersionBeforeAnyContent) {
    // The paragraph follows its heading with no content between them, so it replaces the heading
    // as the title and is not repeated among the blocks.
    const Blocks page{heading(2, "Release 4.2"), paragraph("Version 4.2 (May 2026)"), item(fixA),
                      heading(2, "Release 4.1"), item(fixB)};
    EXPECT_EQ(ReleaseNotesText::excerpt(page, "4.2"),
              (ReleaseNotesExcerpt{"Version 4.2 (May 2026)", {item(fixA)}}));
}

TEST(ReleaseNotesExcerpt, EndsAtAShortLineNamingAnotherVersion) {
    // A short paragraph can open a section just as a heading does. The item that mentions 5.0.1 in
    // passing and the paragraph without a version both stay in; the short line "Version 5.0.1 -
    // March 2026" ends the section and is left out.
    const Blocks page{paragraph("Version 5.0.2"),
                      item(fixA),
                      item("Same fix as in 5.0.1 but for the standalone application"),
                      paragraph(fixB),
                      paragraph("Version 5.0.1 - March 2026"),
                      item(fixC)};
    EXPECT_EQ(
        ReleaseNotesText::excerpt(page, "5.0.2"),
        (ReleaseNotesExcerpt{
            "Version 5.0.2",
            {item(fixA), item("Same fix as in 5.0.1 but for the standalone application"), paragraph(fixB)}}));
    // A long line about another version does not end it.
    const Blocks longer{
        paragraph("5.0.2"), item(fixA),
        paragraph("Projects saved with 5.0.1 open as before, and presets stay where they were"), item(fixC)};
    const auto found = ReleaseNotesText::excerpt(longer, "5.0.2");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->blocks.size(), 3U);
}

TEST(ReleaseNotesExcerpt, CutsLongSections) {
    Blocks manyItems{heading(2, "6.5")};
    // Indexes run from 0 to 60, one item more than the limit of 60 blocks, so the last one kept is
    // number 59.
    for (int index = 0; index < 61; ++index) {
        manyItems.push_back(item("Fixed the problem number " + std::to_string(index)));
    }
    const auto cutByCount = ReleaseNotesText::excerpt(manyItems, "6.5");
    ASSERT_TRUE(cutByCount.has_value());
    EXPECT_EQ(cutByCount->blocks.size(), 60U);
    EXPECT_EQ(cutByCount->blocks.back().text, "Fixed the problem number 59");

    // 39 items of 100 characters and one of 101 make 4001 characters.
    Blocks longItems{heading(2, "6.5")};
    // 90 letters, the 8 characters of " fixed #" and two digits make 100, which is why numbers
    // below 10 get a zero in front. The numbers also keep the texts apart, since a section of
    // repeated texts is rejected.
    for (int index = 0; index < 39; ++index) {
        longItems.push_back(
            item(std::string(90, 'a') + " fixed #" + (index < 10 ? "0" : "") + std::to_string(index)));
    }
    longItems.push_back(item("The last one is just too long " + std::string(71, 'z')));
    const auto cutByLength = ReleaseNotesText::excerpt(longItems, "6.5");
    ASSERT_TRUE(cutByLength.has_value());
    EXPECT_EQ(cutByLength->blocks.size(), 39U);
    // One character less brings the total to exactly 4000, and all 40 items are kept. The limit is
    // therefore inclusive, and an item that would pass it is left out whole instead of being
    // shortened.
    longItems.back().text.pop_back();
    EXPECT_EQ(ReleaseNotesText::excerpt(longItems, "6.5")->blocks.size(), 40U);
}

TEST(ReleaseNotesExcerpt, TidiesTheSection) {
    // A dash or bullet followed by a space turns a paragraph into an item and is removed together
    // with outer spaces; a dash directly before a word is left as text. Lines with nothing but
    // bullets, a platform name or a download or navigation text go, and so does the heading
    // "More", after which nothing is left.
    const Blocks page{heading(2, "7.3"),
                      paragraph("DOWNLOAD"),
                      paragraph("- " + fixA + "  "),
                      paragraph("\u2022 " + fixB),
                      paragraph("-" + fixC),
                      paragraph("* *"),
                      item("macOS"),
                      paragraph("Mac OS"),
                      paragraph(fixC),
                      heading(4, "More"),
                      paragraph("Download the installer (DMG)"),
                      paragraph("Back to top")};
    const auto found = ReleaseNotesText::excerpt(page, "7.3");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->blocks, (Blocks{item(fixA), item(fixB), paragraph("-" + fixC), paragraph(fixC)}));
}

TEST(ReleaseNotesExcerpt, RejectsUnusableSectionsAndTriesTheNext) {
    const Blocks usable{item(fixA), item(fixB)};
    // Each body breaks one rule while its length would do, apart from the first, whose texts have
    // only 19 characters. The four texts of the last case add up to 46, so it is the lack of a
    // sentence that rejects them.
    const struct {
        std::string name;
        Blocks body;
    } rejected[] = {
        {"under 40 characters", {item("Fixed a crash"), item("Faster")}},
        {"leaked markup", {item(fixA), item("window.dataLayer.push(x)")}},
        {"repeated texts", {item(fixA), item(fixA), item(fixB), item(fixB)}},
        {"two short lines naming the version", {item(fixA), item("Get 8.4 now"), item("8.4 for Mac")}},
        {"mostly shop text", {item(fixA), item("Buy now"), item("Add to cart")}},
        {"no sentence",
         {item("Crash fixed."), item("Faster load."), item("Less memory."), item("More MIDI.")}},
    };
    for (const auto& testCase : rejected) {
        // The page is checked twice: first with the rejected section alone, then with a second
        // section added. The added heading has the same level, so it ends the rejected section and
        // becomes a candidate of its own.
        Blocks page{heading(2, "8.4")};
        page.insert(page.end(), testCase.body.begin(), testCase.body.end());
        EXPECT_FALSE(ReleaseNotesText::excerpt(page, "8.4").has_value()) << testCase.name;
        // A usable section about the same version further down is found instead.
        page.push_back(heading(2, "Notes for 8.4"));
        page.insert(page.end(), usable.begin(), usable.end());
        EXPECT_EQ(ReleaseNotesText::excerpt(page, "8.4"), (ReleaseNotesExcerpt{"Notes for 8.4", usable}))
            << testCase.name;
    }
}

TEST(ReleaseNotesExcerpt, TriesHeadingsFirstAndAtMostTwelveCandidates) {
    // A long paragraph naming the version comes after a heading naming it.
    const std::string running = "This update to 9.1 brings the features people asked for most, together with "
                                "a new look for the browser";
    // The paragraph comes first on the page, yet the heading wins, because headings are tried
    // before long paragraphs.
    const Blocks ordered{paragraph(running), item(fixA), heading(3, "9.1"), item(fixB), item(fixC)};
    EXPECT_EQ(ReleaseNotesText::excerpt(ordered, "9.1"),
              (ReleaseNotesExcerpt{"9.1", {item(fixB), item(fixC)}}));
    // The paragraph alone: it is the section with the items right after it.
    const Blocks paragraphOnly{paragraph(running), item(fixA), paragraph("Other news"), item(fixB)};
    EXPECT_EQ(ReleaseNotesText::excerpt(paragraphOnly, "9.1"),
              (ReleaseNotesExcerpt{running, {paragraph(running), item(fixA)}}));

    // Twelve sections of 5 characters each are too short and use up all the tries, so the usable
    // thirteenth is not reached.
    Blocks tooMany;
    for (int index = 0; index < 12; ++index) {
        tooMany.push_back(heading(2, "9.1"));
        tooMany.push_back(item("Short"));
    }
    tooMany.push_back(heading(2, "9.1"));
    tooMany.push_back(item(fixA));
    tooMany.push_back(item(fixB));
    EXPECT_FALSE(ReleaseNotesText::excerpt(tooMany, "9.1").has_value());
    // Removes one heading with its item, which makes the usable section the twelfth candidate.
    tooMany.erase(tooMany.begin(), tooMany.begin() + 2);
    EXPECT_TRUE(ReleaseNotesText::excerpt(tooMany, "9.1").has_value());
}

} // namespace
} // namespace td
