// The page script evaluated in a real engine (Qt WebEngine, offscreen) on pages made for the test.

#include "NotesFixtures.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"
#include "TDPlatform/Process.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace td {
namespace {

using Blocks = std::vector<NotesBlock>;

// Covers how structure is flattened. Nested list items become plain items after their parent, a dt
// becomes a level 6 heading and a dd an item, and a br splits one paragraph into two. Inline tags
// vanish into the text, and runs of spaces, non-breaking spaces and tabs shrink to one space.
const std::string changelogPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Changelog</title></head><body>
<main>
<h1>Changelog</h1>
<h2>Version 3.2.0</h2>
<p>Released <b>May 2026</b>.</p>
<ul>
  <li>Faster start-up
    <ul><li>Presets load in the background</li><li>Scanning skips <em>unchanged</em> folders</li></ul>
  </li>
  <li>Fixed a crash on quit</li>
</ul>
<h3>Known issues</h3>
<ol><li>Dark mode colours</li></ol>
<dl><dt>Compatibility</dt><dd>macOS 12 or later</dd></dl>
<p>First line<br>Second   line&nbsp;&nbsp;with	tabs</p>
</main>
</body></html>
)";

const Blocks changelogBlocks{
    heading(1, "Changelog"),
    heading(2, "Version 3.2.0"),
    paragraph("Released May 2026."),
    item("Faster start-up"),
    item("Presets load in the background"),
    item("Scanning skips unchanged folders"),
    item("Fixed a crash on quit"),
    heading(3, "Known issues"),
    item("Dark mode colours"),
    heading(6, "Compatibility"),
    item("macOS 12 or later"),
    paragraph("First line"),
    paragraph("Second line with tabs"),
};

// Mixes text to keep with text to drop because of its tag, id, class, role, inline style or
// aria-hidden. "Closing words" stands outside the article and is still expected, so the article
// does not limit what is read.
std::string clutteredPage() {
    // Makes a class attribute of 215 characters ending in "menu". Its paragraph is expected to
    // stay, while the short class TopMenuBar removes its block.
    const std::string longMark(210, 'x');
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Release 1.4</title></head><body>
<div id="cookie-banner"><p>We use cookies</p><button>Accept</button></div>
<nav><ul><li>Home</li><li>Products</li></ul></nav>
<header><h1>Site name</h1></header>
<div class="TopMenuBar"><p>Shop</p></div>
<article class="post sharebar">
<h2>Release 1.4</h2>
<p style="display:none">Hidden paragraph</p>
<p style="visibility:hidden">Invisible paragraph</p>
<div aria-hidden="true"><p>Hidden from assistive technology</p></div>
<div role="navigation"><p>Navigation by role</p></div>
<div>Intro text <span class="popup-hint">popup</span> end<p>Inner paragraph</p></div>
<div class=")" +
           longMark + R"( menu"><p>A long class is no mark</p></div>
<aside><p>Aside</p></aside>
<div id="related-posts"><p>Related</p></div>
<form><p>Form text</p></form>
<footer>Footer</footer>
<script>var x = 1;</script>
</article>
<div class="modal"><p>Sign up</p></div>
<p>Closing words</p>
</body></html>
)";
}

// Dropping the popup span leaves "Intro text end" with a single space, and the paragraph nested in
// the same div becomes a block of its own.
const Blocks clutteredBlocks{
    heading(2, "Release 1.4"),    paragraph("Intro text end"),
    paragraph("Inner paragraph"), paragraph("A long class is no mark"),
    paragraph("Closing words"),
};

// 1999 units, then an emoji of two units across the cut, then a plain line of 2500 units.
const std::string longLinePage = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>" +
                                 std::string(1999, 'a') + "\xF0\x9F\x98\x80tail</p><p>" +
                                 std::string(2500, 'b') + "</p></body></html>";

// The page's own script writes a lone surrogate into its text.
const std::string loneSurrogatePage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><h2>2.1</h2><p id=\"fix\"></p>"
    "<p>Other</p><script>document.getElementById('fix').textContent = 'Fix \\ud800 here';</script>"
    "</body></html>";

// Makes 100 items more than the 6000 blocks the test expects back, so the cut must show.
std::string manyBlocksPage() {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><ul>";
    for (int index = 0; index < 6100; ++index) {
        page += "<li>Item " + std::to_string(index) + "</li>";
    }
    return page + "</ul></body></html>";
}

// A newline at the end adds no empty last entry, so the number of lines can be compared with the
// number of pages.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        found.push_back(line);
    }
    return found;
}

TEST(ReleaseNotesScript, GivesTheVisibleBlocksInARealEngine) {
#ifndef TD_NOTES_SCRIPT_RUNNER
    GTEST_SKIP() << "Qt WebEngine was not found when the build was configured; the page script was not run";
#else
    const testing::TemporaryFolder folder;
    // The order matters: the runner's output is read as one line for each page, and the indexes 0
    // to 4 below follow this list.
    const std::vector<std::string> pages{
        folder.writeFile("changelog.html", changelogPage).path(),
        folder.writeFile("cluttered.html", clutteredPage()).path(),
        folder.writeFile("long.html", longLinePage).path(),
        folder.writeFile("many.html", manyBlocksPage()).path(),
        folder.writeFile("lone.html", loneSurrogatePage).path(),
    };
    // One process handles all five pages, and the four minutes cover them together.
    const auto result = process::run(TD_NOTES_SCRIPT_RUNNER, pages, std::chrono::minutes(4));
    // By shell convention a status above 128 means death by a signal, such as 134 for an abort
    // (128 + 6).
    const bool engineDidNotStart = result.timedOut || result.status == 10 || result.status > 128;
    // Skips only when nothing was printed. Once there is output, the same status goes on to the
    // assertions and fails the test, as does any other nonzero status.
    if (engineDidNotStart && result.output.empty()) {
        GTEST_SKIP() << "Qt WebEngine could not start here (status " << result.status << "); the page script "
                     << "was not run. Engine output: " << result.errorOutput.substr(0, 2000);
    }
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    const auto results = lines(result.output);
    ASSERT_EQ(results.size(), pages.size()) << result.output.substr(0, 2000);

    EXPECT_EQ(nlohmann::json::parse(results[0]).at("title"), "Changelog");
    EXPECT_EQ(ReleaseNotesText::decode(results[0]), changelogBlocks);
    EXPECT_EQ(ReleaseNotesText::decode(results[1]), clutteredBlocks);
    // A paragraph is cut at 2000 UTF-16 units. After 1999 letters the two units of the emoji would
    // end at 2001, so it is left out whole instead of being split, and the text after it goes too.
    // The 2500 letters are cut to 2000, with no second paragraph for the rest.
    EXPECT_EQ(ReleaseNotesText::decode(results[2]),
              (Blocks{paragraph(std::string(1999, 'a')), paragraph(std::string(2000, 'b'))}));

    const auto many = ReleaseNotesText::decode(results[3]);
    // Asserted first because front and back need a list that is not empty. The blocks beyond the
    // limit are lost from the end, so Item 5999 is the last.
    ASSERT_EQ(many.size(), 6000U);
    EXPECT_EQ(many.front(), item("Item 0"));
    EXPECT_EQ(many.back(), item("Item 5999"));
    // This page has no title element; the key must still be there with an empty value, since at
    // throws when it is missing.
    EXPECT_EQ(nlohmann::json::parse(results[3]).at("title"), "");
    // A lone surrogate has no valid UTF-8 form, so U+FFFD is expected in its place, with the text
    // around it and the next paragraph intact.
    EXPECT_EQ(ReleaseNotesText::decode(results[4]),
              (Blocks{heading(2, "2.1"), paragraph("Fix \uFFFD here"), paragraph("Other")}));
#endif
}

} // namespace
} // namespace td
