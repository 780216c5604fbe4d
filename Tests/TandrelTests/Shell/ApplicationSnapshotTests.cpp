// The application run as a process under a virtual display, on sample sandboxes: a start that
// cannot open its library, the first page of a launch option, and the demo scenarios' sheet and
// banner, each read from the snapshot's description of the windows.

#include "TandrelTests/Support/AppSnapshot.hpp"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace td {
namespace {

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!testing::canRunApplication()) {                                                                     \
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";           \
    }

TEST(ApplicationSnapshot, ASandboxThatCannotBeOpenedShowsTheAlertAndExitsWithOne) {
    SKIP_WITHOUT_DISPLAY();
    // A plain file where the sandbox folder should be: its home and Trash cannot be made.
    const QString file = QStringLiteral(TD_SCREENSHOTS "/not-a-folder");
    QDir().mkpath(QStringLiteral(TD_SCREENSHOTS));
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto run = testing::runApplication("launch-failure", {"--sandbox", file.toStdString()});
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_TRUE(run.showsText("Tandrel can’t open its library")) << run.output;
    EXPECT_EQ(run.text("launch-failure-reveal"), "Show in Finder");
    EXPECT_EQ(run.text("launch-failure-quit"), "Quit");
    EXPECT_EQ(run.window("library-window"), nullptr) << "no window before the library is open";
}

TEST(ApplicationSnapshot, LaunchOptionsChooseTheFirstView) {
    SKIP_WITHOUT_DISPLAY();
    const auto sandbox = testing::sampleSandbox("first-view");
    ASSERT_FALSE(sandbox.empty());
    // The first "--sandbox" counts; the page, format and search come from their flags.
    const auto run = testing::runApplication("page-storage", {"--sandbox", sandbox, "--page", "storage",
                                                              "--format", "VST3", "--sandbox", "/nowhere"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_NE(run.window("library-window"), nullptr);
    EXPECT_EQ(run.widgets("search").at(0)["placeholderText"], "Search plugins");
    EXPECT_FALSE(run.widgets("page-storage").empty());
    EXPECT_TRUE(run.widgets("format-VST3").at(0).value("checked", true));
}

TEST(ApplicationSnapshot, DemoScenariosLeaveTheirSheetAndBanner) {
    SKIP_WITHOUT_DISPLAY();
    const auto confirm = testing::runApplication(
        "confirm-intel", {"--sandbox", testing::sampleSandbox("confirm-intel"), "--demo", "confirm-intel"});
    ASSERT_EQ(confirm.exitStatus, 0) << confirm.output;
    ASSERT_NE(confirm.window("confirm-sheet"), nullptr) << "the sheet of the pending operation";
    EXPECT_TRUE(confirm.text("confirm-message").starts_with("These files run only on Intel"));

    const auto run = testing::runApplication(
        "run-intel", {"--sandbox", testing::sampleSandbox("run-intel"), "--demo", "run-intel"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.window("confirm-sheet"), nullptr);
    EXPECT_TRUE(run.showsText("files moved")) << run.output;
}

} // namespace
} // namespace td
