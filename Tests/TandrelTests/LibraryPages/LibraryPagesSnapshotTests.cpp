// The issues and history pages in the application run under a virtual display on sample
// sandboxes, read from the snapshot's description of the windows: the issues the sample tree
// plants, and the history after moving every VST3 file and after a move back that meets a name
// already taken.

#include "TandrelTests/Shell/ShellSandbox.hpp"
#include "TandrelTests/Support/AppSnapshot.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace td {
namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and let the test body run on.
#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!testing::canRunApplication()) {                                                                     \
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";           \
    }

// Collects the texts in the order in which the snapshot lists the widgets. A widget without a text
// adds an empty string, so positions still match the widgets.
std::vector<std::string> textsOf(const testing::AppSnapshot& run, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& widget : run.widgets(objectName)) {
        out.push_back(widget.value("text", std::string()));
    }
    return out;
}

TEST(LibraryPagesSnapshot, TheIssuesPageListsTheGroupsOfTheSampleTree) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = testing::runApplication(
        "page-issues", {"--sandbox", testing::sampleSandbox("page-issues"), "--page", "issues"});
    // The exit status comes first, with the program's output as the message, so a failed start is
    // not mistaken for a missing widget.
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_FALSE(run.widgets("page-issues").empty());
    EXPECT_NE(run.text("issues-summary").find("Nothing changes until you choose a fix."), std::string::npos)
        << run.output;
    const auto titles = textsOf(run, "issues-group-title");
    // A lower bound, so the sample tree may plant further kinds of issue without breaking the
    // test; one title is then looked for by name, wherever it stands.
    EXPECT_GE(titles.size(), 3U);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Installed twice"), titles.end());
    EXPECT_FALSE(run.widgets("issue-fix").empty());
    EXPECT_FALSE(run.widgets("issues-fix-all").empty());
}

TEST(LibraryPagesSnapshot, TheHistoryAfterMovingEveryVST3File) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = testing::runApplication("history-run-all-vst3",
                                             {"--sandbox", testing::sampleSandbox("history-run-all-vst3"),
                                              "--page", "history", "--demo", "run-all-vst3"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_FALSE(run.widgets("page-history").empty());
    const auto titles = textsOf(run, "history-title");
    // Newest first: the batch stands above the scan that came before it. The size is asserted
    // because the next lines index into the list.
    ASSERT_EQ(titles.size(), 2U) << "the batch and the first scan";
    EXPECT_EQ(titles[0], "All VST3 files moved to Unused");
    EXPECT_EQ(titles[1], "First scan");
    const auto details = textsOf(run, "history-detail");
    // Leaves the number of files open and checks just the wording that follows it.
    EXPECT_NE(details.at(0).find(" files · VST3"), std::string::npos) << details.at(0);
    EXPECT_EQ(run.text("history-undo"), "Undo");
    // Nothing failed in this batch, so it offers "Undo" and no second attempt.
    EXPECT_TRUE(run.widgets("history-try-again").empty());
}

TEST(LibraryPagesSnapshot, TheHistoryShowsTheMoveBackThatMetATakenName) {
    SKIP_WITHOUT_DISPLAY();
    const auto sandbox = testing::sampleSandbox("history-conflict");
    // An empty path means there is no sandbox to work on, so the test stops before adding files to
    // it.
    ASSERT_FALSE(sandbox.empty());
    // Has to come before the run, so that the demo finds the product in the sandbox when it
    // starts.
    testing::addProQ(FileURL(sandbox));
    const auto run = testing::runApplication(
        "history-conflict", {"--sandbox", sandbox, "--page", "history", "--demo", "conflict"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto titles = textsOf(run, "history-title");
    // The move back stands above the move it reverses. The third and oldest entry is counted but
    // its title is not checked.
    ASSERT_EQ(titles.size(), 3U) << run.output;
    EXPECT_EQ(titles[0], "FabFilter Pro-Q 3 turned back on");
    EXPECT_EQ(titles[1], "FabFilter Pro-Q 3 moved to Unused");
    const auto details = textsOf(run, "history-detail");
    // Compares the end of the line, which carries the count of files left behind: one, the file
    // whose name was taken.
    EXPECT_TRUE(details.at(0).ends_with(" · 1 couldn’t be moved")) << details.at(0);
    EXPECT_EQ(run.text("history-try-again"), "Try again");
}

} // namespace
} // namespace td
