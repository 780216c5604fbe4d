/*
 * Runs tables of addresses through the release notes policy: first which addresses may be shown at
 * all, then whether a navigation is allowed, cancelled or handed to the browser. The second answer
 * depends on the target's scheme, on whether a link was clicked, on whether the main frame is
 * affected and on how the target's host relates to that of the current page.
 */
#include "TDApp/ReleaseNotes/ReleaseNotesPolicy.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace td {
namespace {

TEST(ReleaseNotesPolicy, ShowsOnlyHTTPSAddressesWithAHost) {
    const struct {
        std::string address;
        bool shown;
    } cases[] = {
        {"https://vendor.example/notes", true}, {"HTTPS://Vendor.Example/notes", true},
        {"http://vendor.example/notes", false}, {"file:///tmp/notes.html", false},
        {"ftp://vendor.example/notes", false},  {"custom-app://vendor.example/notes", false},
    };
    for (const auto& testCase : cases) {
        const auto url = URL::parse(testCase.address);
        // Each address must parse, so a refusal below comes from the policy and not from a
        // malformed address.
        ASSERT_TRUE(url.has_value()) << testCase.address;
        EXPECT_EQ(ReleaseNotesPolicy::canShow(*url), testCase.shown) << testCase.address;
    }
}

TEST(ReleaseNotesPolicy, DecidesEveryNavigation) {
    // The leading www does not narrow the site: vendor.example and support.vendor.example both
    // count as the same one. The match respects whole labels, so notvendor.example is foreign
    // despite its ending.
    const auto page = *URL::parse("https://www.vendor.example/releases/notes");
    using enum ReleaseNotesNavigation;
    // A clicked https link to another site opens in the browser, but the same kind of target
    // without a click, as in a redirect, is allowed. Plain http is not loaded in any row: a main
    // frame click goes to the browser and the rest are cancelled. Embedded frames may also load
    // data, blob and about targets.
    const struct {
        std::optional<std::string> target;
        bool linkClicked;
        bool mainFrame;
        ReleaseNotesNavigation expected;
    } cases[] = {
        {std::nullopt, true, true, cancel},
        {"no scheme here", true, true, cancel},
        {"https://other.example/page", true, true, openInBrowser},
        {"https://vendor.example/other", true, true, allow},
        {"https://WWW.Vendor.Example/other", true, true, allow},
        {"https://support.vendor.example/kb/1", true, true, allow},
        {"https://notvendor.example/", true, true, openInBrowser},
        {"https://vendor.example.evil.example/", true, true, openInBrowser},
        {"https://other.example/redirected", false, true, allow},
        {"HTTP://other.example/page", true, true, openInBrowser},
        {"http://vendor.example/page", false, true, cancel},
        {"about:blank", false, true, allow},
        {"mailto:support@vendor.example", true, true, openInBrowser},
        {"MAILTO:support@vendor.example", true, true, openInBrowser},
        {"mailto:support@vendor.example", false, true, cancel},
        {"mailto:support@vendor.example", true, false, cancel},
        {"javascript:alert(1)", true, true, cancel},
        {"file:///etc/passwd", true, true, cancel},
        {"custom-app://open?x=1", true, true, cancel},
        {"data:text/html,<p>x</p>", false, false, allow},
        {"blob:https://vendor.example/5f1c", false, false, allow},
        {"about:srcdoc", false, false, allow},
        {"https://player.example/embed", false, false, allow},
        {"http://player.example/embed", false, false, cancel},
        {"javascript:void(0)", true, false, cancel},
    };
    for (const auto& testCase : cases) {
        // The view points into the row's own string, which outlives the call; a missing target
        // stays distinct from an empty one.
        const auto target =
            testCase.target ? std::optional<std::string_view>(*testCase.target) : std::nullopt;
        EXPECT_EQ(ReleaseNotesPolicy::decide(target, testCase.linkClicked, testCase.mainFrame, page),
                  testCase.expected)
            << testCase.target.value_or("(none)") << " clicked " << testCase.linkClicked << " main "
            << testCase.mainFrame;
    }
    // A page without a host is the same site as nothing.
    const auto fileURL = *URL::parse("file:///tmp/notes.html");
    EXPECT_EQ(ReleaseNotesPolicy::decide("https://vendor.example/", true, true, fileURL), openInBrowser);
}

} // namespace
} // namespace td
