// The release-notes sheet's frame as a description: the layer over the web view for each state,
// the toggle's label, the progress indicator and the host in the header.

#include "Tandrel/UpdatesPages/ReleaseNotesSheetContent.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

const ReleaseNotesTarget target{"Pro Meter 2.1", "2.1", *URL::parse("https://www.vendor.example/notes")};
// Only the phase matters to these tests, so the excerpt has a title and no blocks.
const ReleaseNotesPhase text = ReleaseNotesPhase::text({"2.1", {}});

TEST(ReleaseNotesSheetContent, TheLayerToggleAndProgressFollowTheLoad) {
    using Layer = ReleaseNotesLayer;
    struct Case {
        const char* name;
        // After the phase come three flags: the page is preferred over the text, a load is
        // running, and the load failed. The last value is the address shown, empty here.
        ReleaseNotesLoadState state;
        Layer layer;
        // The toggle exists only in the text phase, where there are two views to switch between,
        // and names the one a press would bring. It remains under a failure.
        std::optional<std::string> toggle;
        // Set only when the page itself is visible and still loading; the loading layer, the text
        // and a failure each cover it, so they show no progress.
        bool progress;
    };
    const Case cases[] = {
        {"failed while loading",
         {ReleaseNotesPhase::loading(), false, false, true, {}},
         Layer::failure,
         std::nullopt,
         false},
        {"failed over the text", {text, false, false, true, {}}, Layer::failure, "Show Page", false},
        {"loading",
         {ReleaseNotesPhase::loading(), true, true, false, {}},
         Layer::loading,
         std::nullopt,
         false},
        {"the page, still loading",
         {ReleaseNotesPhase::page(), false, true, false, {}},
         Layer::none,
         std::nullopt,
         true},
        {"the page, loaded",
         {ReleaseNotesPhase::page(), false, false, false, {}},
         Layer::none,
         std::nullopt,
         false},
        {"the text", {text, false, true, false, {}}, Layer::text, "Show Page", false},
        {"the page preferred over the text", {text, true, true, false, {}}, Layer::none, "Show Text", true},
    };
    for (const Case& c : cases) {
        const auto content = describeReleaseNotesSheet(target, c.state);
        EXPECT_EQ(content.layer, c.layer) << c.name;
        EXPECT_EQ(content.toggleLabel, c.toggle) << c.name;
        EXPECT_EQ(content.showsProgress, c.progress) << c.name;
        EXPECT_EQ(content.title, "Pro Meter 2.1");
    }
}

TEST(ReleaseNotesSheetContent, TheHeaderNamesTheSiteShown) {
    const struct {
        // The address shown takes precedence over the target's, but a subdomain of the target's
        // site keeps the plain site name. An address without a host, such as "about:blank", falls
        // back to the target.
        std::optional<QUrl> shown;
        const char* host;
    } cases[] = {
        {std::nullopt, "vendor.example"},
        {QUrl("https://www.vendor.example/notes/older"), "vendor.example"},
        {QUrl("https://support.vendor.example/kb/12"), "vendor.example"},
        {QUrl("https://www.elsewhere.example/landing"), "elsewhere.example"},
        {QUrl("about:blank"), "vendor.example"},
    };
    for (const auto& c : cases) {
        ReleaseNotesLoadState state;
        state.shown = c.shown;
        EXPECT_EQ(describeReleaseNotesSheet(target, state).host, c.host)
            << (c.shown ? c.shown->toString().toStdString() : "none");
    }
    const ReleaseNotesTarget odd{"Notes", std::nullopt, *URL::parse("https://docs.www.tool.example/")};
    EXPECT_EQ(describeReleaseNotesSheet(odd, {}).host, "docs.tool.example") << "every \"www.\" is removed";
}

} // namespace
} // namespace td
