// The sandbox's release-notes flags open the sheet over the updates page at start. Nothing
// answers on the address (the application trusts no test certificate, so a loopback server
// could only fail its check the same way): the sheet shows its title, the page's host and its
// first phase.

#include "TandrelTests/Support/AppSnapshot.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(ReleaseNotesSnapshot, TheFlagsOpenTheSheetAtStart) {
    if (!testing::canRunApplication()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";
    }
    const auto sandbox = testing::sampleSandbox("release-notes", 300, {"--demo-fixtures"});
    ASSERT_FALSE(sandbox.empty());
    const auto run = testing::runApplication(
        "release-notes", {"--sandbox", sandbox, "--demo", "updates", "--page", "updates", "--release-notes",
                          "https://127.0.0.1:9/notes/pro-q-3", "--release-notes-name", "Pro-Q 3",
                          "--release-notes-version", "3.22"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_NE(run.window("release-notes-sheet"), nullptr) << run.output;
    EXPECT_EQ(run.text("notes-title"), "Pro-Q 3 3.22");
    EXPECT_EQ(run.text("notes-host"), "127.0.0.1");
    EXPECT_EQ(run.text("notes-open-in-browser"), "Open in Browser");
}

} // namespace
} // namespace td
