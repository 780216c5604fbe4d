// The application run as a process under a virtual display with the sandbox's flags that open the
// settings window on a tab, read from the snapshot's description of the windows.

#include "TandrelTests/Support/AppSnapshot.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(SettingsSnapshot, TheSandboxOpensTheSettingsOnTheNamedTab) {
    if (!testing::canRunApplication()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";
    }
    // Both tabs and the closed case run on this one sample folder, so the three runs differ only
    // in their flags.
    const auto sandbox = testing::sampleSandbox("settings", 40);
    ASSERT_FALSE(sandbox.empty());

    // Each run has its own name, and the snapshot it returns is searched by widget name. The exit
    // status is asserted first, with the output as the message, because the widgets mean nothing
    // if the process failed.
    const auto helper = testing::runApplication(
        "settings-helper", {"--sandbox", sandbox, "--open-settings", "--settings-tab", "helper"});
    ASSERT_EQ(helper.exitStatus, 0) << helper.output;
    const auto* window = helper.window("settings-window");
    ASSERT_NE(window, nullptr) << helper.output;
    EXPECT_EQ((*window)["geometry"]["width"], 520);
    EXPECT_EQ((*window)["geometry"]["height"], 440);
    // The sandbox text appears with the button of a helper that is not installed, the same pair
    // that the description gives without an installer.
    EXPECT_EQ(helper.text("helper-status"), "Not needed in the sandbox");
    EXPECT_EQ(helper.text("helper-first-button"), "Allow…");
    EXPECT_TRUE(helper.widgets("settings-share").empty()) << "the other tab is hidden";

    const auto updates = testing::runApplication(
        "settings-updates", {"--sandbox", sandbox, "--open-settings", "--settings-tab", "updates"});
    ASSERT_EQ(updates.exitStatus, 0) << updates.output;
    ASSERT_NE(updates.window("settings-window"), nullptr) << updates.output;
    EXPECT_EQ(updates.text("settings-auto-download"), "Download new versions automatically");
    EXPECT_EQ(updates.text("settings-share"), "Help add plugins to the version list");
    // The status depends on the sample's version list and on the current time, so only its
    // presence is checked.
    EXPECT_FALSE(updates.text("settings-status").empty());

    // Leaves out `--open-settings` but keeps the tab, to show that the tab flag has no effect of
    // its own.
    const auto closed =
        testing::runApplication("settings-closed", {"--sandbox", sandbox, "--settings-tab", "helper"});
    ASSERT_EQ(closed.exitStatus, 0) << closed.output;
    EXPECT_EQ(closed.window("settings-window"), nullptr) << "a tab alone opens nothing";
}

} // namespace
} // namespace td
