// The application run as a process under a virtual display on a sample sandbox, opened on the
// Updates page after the demo scenarios that seed updates, start downloads or ask to confirm them,
// with brands folded from the command line and with a search that matches nothing; each read from
// the snapshot's description of the windows.

#include "TDSampleTree/SampleBundle.hpp"
#include "TandrelTests/Support/AppSnapshot.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!testing::canRunApplication()) {                                                                     \
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb), so the application cannot run";           \
    }

/// The object names of the widgets whose object name begins with `prefix`, in description order.
std::vector<std::string> namesStartingWith(const testing::AppSnapshot& run, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& window : run.description["windows"]) {
        for (const auto& widget : window["widgets"]) {
            const std::string name = widget["objectName"];
            if (name.starts_with(prefix)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

/// A sample sandbox with FabFilter's Pro-Q 3 beside the generated plug-ins, whose update the demo
/// list offers with an installer.
std::string sandboxWithProQ(const std::string& name) {
    const std::string folder = testing::sampleSandbox(name);
    if (folder.empty()) {
        return folder;
    }
    SampleBundle proQ;
    proQ.url = FileURL(folder).appending("system/Library/Audio/Plug-Ins/VST3/FabFilter Pro-Q 3.vst3");
    proQ.format = PluginFormat::vst3;
    proQ.vendorName = "FabFilter";
    proQ.productName = "Pro-Q 3";
    proQ.bundleID = "com.fabfilter.Pro-Q.3";
    proQ.version = "3.21";
    proQ.build = "3.21";
    proQ.cpuTypes = {0x0100000CU};
    proQ.write();
    return folder;
}

testing::AppSnapshot updatesPage(const std::string& name, const std::string& demo,
                                 std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"--sandbox", sandboxWithProQ(name), "--demo", demo, "--page",
                                       "updates"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing::runApplication(name, arguments);
}

TEST(UpdatesSnapshot, TheSeededUpdates) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = updatesPage("updates-demo", "updates");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_FALSE(run.widgets("page-updates").empty());
    EXPECT_FALSE(run.widgets("updates-scroll").empty()) << "the list, not a panel";
    EXPECT_TRUE(run.text("updates-summary").find("Versions checked") != std::string::npos)
        << run.text("updates-summary");
    EXPECT_FALSE(run.widgets("plugins-title").empty());
    EXPECT_FALSE(namesStartingWith(run, "plugin-row-").empty());
    EXPECT_FALSE(run.widgets("apps-group-daw").empty());
    EXPECT_TRUE(run.showsText("Versions found by Claude search can be wrong."));
}

// A launch after the demo's list was stored finds it due and rebuilds the page as its download
// starts; the picture shows the page laid out (runApplication checks every widget's size).
TEST(UpdatesSnapshot, ALaunchWhoseListIsDueShowsItsRowsLaidOut) {
    SKIP_WITHOUT_DISPLAY();
    const std::string sandbox = sandboxWithProQ("updates-due");
    ASSERT_FALSE(sandbox.empty());
    const auto seeded =
        testing::runApplication("updates-due-seeded", {"--sandbox", sandbox, "--demo", "updates"});
    ASSERT_EQ(seeded.exitStatus, 0) << seeded.output;
    const auto run = testing::runApplication("updates-due", {"--sandbox", sandbox, "--page", "updates"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_FALSE(namesStartingWith(run, "plugin-row-").empty());
}

TEST(UpdatesSnapshot, RunningDownloadsShowTheirLines) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = updatesPage("updates-installers", "installers");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto lines = namesStartingWith(run, "installer-line-");
    ASSERT_FALSE(lines.empty()) << run.output;
    // Each started download is in one of its states: waiting, running with its bar, being checked,
    // or done; none offers "Download" again.
    const auto bars = namesStartingWith(run, "installer-progress-");
    const bool someState = !bars.empty() || run.showsText("Waiting to download…") ||
                           run.showsText("Checking the signature…") || run.showsText("Ready in Downloads");
    EXPECT_TRUE(someState) << run.output;
    EXPECT_TRUE(run.widgets("installer-confirm-sheet").empty());
}

TEST(UpdatesSnapshot, TheInstallerConfirmationSheet) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = updatesPage("updates-installers-confirm", "installers-confirm");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_NE(run.window("installer-confirm-sheet"), nullptr) << run.output;
    EXPECT_TRUE(run.text("installer-confirm-title").starts_with("Download "))
        << run.text("installer-confirm-title");
    EXPECT_TRUE(run.text("installer-confirm-total").starts_with("Total: "))
        << run.text("installer-confirm-total");
    EXPECT_TRUE(run.widgets("installer-confirm-download").at(0).value("enabled", false));
}

TEST(UpdatesSnapshot, CollapsedBrandsShowOnlyTheirHeader) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = updatesPage("updates-collapse", "updates", {"--collapse", "fabfilter,nobody"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_FALSE(run.widgets("plugin-group-fabfilter").empty()) << run.output;
    EXPECT_EQ(run.text("chevron"), "\u25B8");
    for (const auto& row : namesStartingWith(run, "plugin-row-")) {
        EXPECT_FALSE(row.starts_with("plugin-row-fabfilter|")) << row;
    }
}

TEST(UpdatesSnapshot, ASearchThatMatchesNothing) {
    SKIP_WITHOUT_DISPLAY();
    const auto run = updatesPage("updates-search", "updates", {"--search", "nothing matches this"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_FALSE(run.widgets("updates-nothing-found").empty()) << run.output;
    EXPECT_TRUE(run.showsText("No updates match “nothing matches this”"));
    EXPECT_EQ(run.text("search-all-plugins"), "Search in All plugins");
    EXPECT_TRUE(run.widgets("updates-not-checked").empty());
}

} // namespace
} // namespace td
