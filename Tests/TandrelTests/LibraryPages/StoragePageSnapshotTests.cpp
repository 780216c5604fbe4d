// The storage page in the running application on a sample sandbox, read from the snapshot's
// description of the windows: its charts, its table and the search from the command line.

#include "TandrelTests/Support/AppSnapshot.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

// The result keeps one entry per widget in the order given; a widget without a "text" value counts
// as an empty string, so a missing text shows up in a comparison instead of shortening the list.
std::vector<std::string> textsOf(const std::vector<nlohmann::json>& widgets) {
    std::vector<std::string> out;
    for (const auto& widget : widgets) {
        out.push_back(widget.value("text", ""));
    }
    return out;
}

TEST(StoragePageSnapshot, ThePageOfTheSampleLibraryAndItsSearch) {
    if (!testing::canRunApplication()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";
    }
    const auto sandbox = testing::sampleSandbox("storage");
    // An empty path means that no sandbox could be made, and neither run below makes sense without
    // one.
    ASSERT_FALSE(sandbox.empty());

    const auto run = testing::runApplication("storage", {"--sandbox", sandbox, "--page", "storage"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_NE(run.window("library-window"), nullptr);
    EXPECT_EQ(run.widgets("page-storage").size(), 1U);
    const std::string summary = run.text("storage-summary");
    // The snapshot may be taken before or after the sizes are measured, so either form of the
    // summary passes.
    EXPECT_TRUE(summary.starts_with("Calculating sizes… ") ||
                summary.find(" on disk · ") != std::string::npos)
        << summary;
    // The page orders these buttons by size, which depends on how far measuring has come; sorting
    // the texts makes the comparison independent of that.
    auto moves = textsOf(run.widgets("storage-move-format"));
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, (std::vector<std::string>{"Move all AAX to Unused…", "Move all AU to Unused…",
                                               "Move all CLAP to Unused…", "Move all VST to Unused…",
                                               "Move all VST3 to Unused…"}))
        << "every format of the sample tree, in the order of their sizes as far as measured";
    EXPECT_EQ(run.widgets("storage-brand").size(), 10U);
    // Ten brand rows together with this toggle mean that the list is cut at ten and has more to
    // show.
    EXPECT_TRUE(run.text("storage-brands-toggle").starts_with("Show all ")) << run.output;
    EXPECT_EQ(run.widgets("storage-product").size(), 10U);
    EXPECT_EQ(run.text("storage-products-toggle"), "Show 10 more");
    EXPECT_EQ(run.widgets("storage-trash-unused").size(), 1U) << "the sample tree has files in Unused";

    // The query is part of the launch arguments, so this needs a second run; it uses the same
    // sandbox.
    const auto searched = testing::runApplication(
        "storage-search", {"--sandbox", sandbox, "--page", "storage", "--search", "zzzz"});
    ASSERT_EQ(searched.exitStatus, 0) << searched.output;
    EXPECT_TRUE(searched.showsText("No brands match “zzzz”")) << searched.output;
    EXPECT_TRUE(searched.showsText("No plugins match “zzzz”"));
    // Without a match the rows and the brands toggle are gone, not just hidden behind the notices.
    EXPECT_TRUE(searched.widgets("storage-product").empty());
    EXPECT_TRUE(searched.widgets("storage-brands-toggle").empty());
}

} // namespace
} // namespace td
