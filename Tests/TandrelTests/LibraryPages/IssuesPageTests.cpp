/*
 * Drives the issues page against a LibraryModel on a sandbox folder and checks widgets, page
 * description, model and store against each other. The sandboxes write plug-in files to disk but
 * hand the model a scanner that makes up the records, so each test chooses the architectures and
 * with them the issues. Each test scans first, builds the page on the model, clicks widgets found
 * by object name, and calls flush() before reading what a change did to the page. Work that ends
 * later is waited for through the Qt event loop.
 */
#include "Support/RecordFixtures.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/IssuesPage.hpp"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A sandbox whose one plug-in, "Echo.vst3" in the home's VST3 folder, is built for Intel only
/// when asked, and so makes one issue.
struct EchoSandbox {
    // The default member initialisers have run before this body starts, so environment already
    // describes the folder. The search result is dereferenced at once, which relies on the sandbox
    // environment having a user-scope VST3 root.
    explicit EchoSandbox(bool forIntelOnly) : intelOnly(forIntelOnly) {
        const auto root =
            std::find_if(environment.roots.begin(), environment.roots.end(), [](const PluginRoot& r) {
                return r.format == PluginFormat::vst3 && r.scope == RootScope::user;
            });
        plugin = root->url.appending("Echo.vst3");
        // An ofstream creates no folders, so the VST3 folder has to exist before the file is
        // written.
        std::filesystem::create_directories(root->url.path());
        std::ofstream(plugin.path()) << "data";
    }
    // Answers with the same single record whatever lies on disk, so even after a move a rescan
    // reports the plug-in at its first path. The lambda captures copies and does not refer back to
    // the sandbox.
    LibraryModel::Scanner scanner() const {
        return [plugin = plugin, intel = intelOnly](std::vector<PluginRoot> roots) {
            ScanResult scan;
            scan.plugins.push_back(
                testing::Bundle(plugin.path()).archs(intel ? ArchSet{Arch::x86_64} : ArchSet{Arch::arm64}));
            return Inventory::build(std::move(roots), std::move(scan));
        };
    }
    bool intelOnly;
    // Declared before environment, whose initialiser calls folder.url(): members are built in this
    // order and destroyed in reverse.
    testing::TemporaryFolder folder;
    AppEnvironment environment = AppEnvironment::sandbox(folder.url());
    FileURL plugin;
};

/// A sandbox of six Intel-only plug-ins in the home's VST3 folder: one group over the cap of five.
struct SixIntelSandbox {
    SixIntelSandbox() {
        const auto root =
            std::find_if(environment.roots.begin(), environment.roots.end(), [](const PluginRoot& r) {
                return r.format == PluginFormat::vst3 && r.scope == RootScope::user;
            });
        std::filesystem::create_directories(root->url.path());
        for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}) {
            plugins.push_back(root->url.appending(std::string(name) + ".vst3"));
            std::ofstream(plugins.back().path()) << "data";
        }
    }
    // Gives every record the same Intel-only architecture, so the six issues fall into one group.
    LibraryModel::Scanner scanner() const {
        return [plugins = plugins](std::vector<PluginRoot> roots) {
            ScanResult scan;
            for (const FileURL& plugin : plugins) {
                scan.plugins.push_back(testing::Bundle(plugin.path()).archs(ArchSet{Arch::x86_64}));
            }
            return Inventory::build(std::move(roots), std::move(scan));
        };
    }
    testing::TemporaryFolder folder;
    AppEnvironment environment = AppEnvironment::sandbox(folder.url());
    std::vector<FileURL> plugins;
};

// Finds a descendant by object name and type. It throws because ASSERT macros need a function
// returning void; GoogleTest reports the exception as a failure of the running test. The tests
// look a widget up again after a change instead of keeping the reference.
template <class Widget = QPushButton>
Widget& child(const QWidget& page, const char* name) {
    auto* const widget = page.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        throw std::runtime_error(std::string("no widget named ") + name);
    }
    return *widget;
}

TEST(IssuesPage, IgnoringAndStoppingIgnoringGoThroughTheModelAndItsStore) {
    EchoSandbox sandbox(true);
    LibraryModel model(sandbox.environment, sandbox.scanner());
    QCoro::waitFor(model.rescan());
    ASSERT_EQ(model.issues().size(), 1U);
    IssuesPage page(model);
    page.resize(900, 700);
    page.show();
    ASSERT_EQ(page.description().groups.size(), 1U);
    EXPECT_EQ(page.objectName(), "page-issues");

    // The fix only prepares the move for the confirmation sheet.
    EXPECT_EQ(child(page, "issue-fix").text(), "Move to Unused");
    // click() runs directly connected slots before it returns, so the pending plan can be checked
    // without waiting.
    child(page, "issue-fix").click();
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->plan.kind, OperationKind::moveToUnused);
    model.cancelPending();

    child(page, "issue-ignore").click();
    // Ignoring ends in a later turn of the event loop. qWaitFor keeps the loop running until the
    // condition holds or its timeout passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.ignoredIssues().size() == 1; }));
    EXPECT_EQ(sandbox.environment.store->ignoredIssueIDs().size(), 1U);
    page.flush();
    EXPECT_TRUE(page.description().isEmptyPanel);
    EXPECT_EQ(child(page, "issues-show-ignored").text(), "Show ignored (1)");

    child(page, "issues-show-ignored").click();
    page.flush();
    // Opening the ignored list replaces the empty panel with the list form, where a notice says
    // that no open issue is left.
    EXPECT_FALSE(page.description().isEmptyPanel);
    EXPECT_TRUE(page.description().showsEmptyNotice);
    QCoreApplication::processEvents(); // rows added to a shown page appear in the next turn
    EXPECT_TRUE(child(page, "issues-scan-again").isVisible());
    child(page, "issue-stop-ignoring").click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.issues().size() == 1; }));
    EXPECT_TRUE(sandbox.environment.store->ignoredIssueIDs().empty());
    page.flush();
    // The page keeps its list form once the ignored section was opened.
    EXPECT_EQ(page.description().groups.size(), 1U);
    EXPECT_TRUE(page.description().ignoredRows.empty());
}

TEST(IssuesPage, HeadersFoldTheirGroupAndScanAgainWaitsForTheScan) {
    EchoSandbox sandbox(true);
    LibraryModel model(sandbox.environment, sandbox.scanner());
    QCoro::waitFor(model.rescan());
    IssuesPage page(model);
    page.resize(900, 700);
    page.show();
    ASSERT_TRUE(page.description().groups.at(0).expanded);
    child<QAbstractButton>(page, "issues-group-header").click();
    page.flush();
    EXPECT_FALSE(page.description().groups.at(0).expanded);
    // Looks for the widget itself, not its visibility: findChild also finds hidden widgets, so a
    // folded group must have no row at all.
    EXPECT_EQ(page.findChild<QWidget*>("issue-row"), nullptr);

    // A search opens the group again and leaves its header inert.
    page.setQuery(SearchQuery("echo"));
    page.flush();
    EXPECT_TRUE(page.description().groups.at(0).expanded);
    child<QAbstractButton>(page, "issues-group-header").click();
    page.flush();
    EXPECT_TRUE(page.description().groups.at(0).expanded);
    // The kind left the open set when the group was folded. Had the click during the search
    // toggled it, the kind would be back in the set.
    EXPECT_FALSE(page.viewState().open.contains(IssueKind::intelOnly));

    // An arm64 build makes no issue, so this second page starts on its empty panel.
    EchoSandbox clean(false);
    LibraryModel cleanModel(clean.environment, clean.scanner());
    QCoro::waitFor(cleanModel.rescan());
    IssuesPage empty(cleanModel);
    empty.show();
    ASSERT_TRUE(empty.description().isEmptyPanel);
    EXPECT_TRUE(child(empty, "issues-scan-again").isEnabled());
    // The task is kept and not awaited yet. A QCoro task runs on its own up to its first
    // suspension, so the scan is already under way when the button is checked.
    auto scan = cleanModel.rescan();
    ASSERT_TRUE(cleanModel.isScanning());
    empty.flush();
    EXPECT_FALSE(child(empty, "issues-scan-again").isEnabled());
    QCoro::waitFor(std::move(scan));
    empty.flush();
    EXPECT_TRUE(child(empty, "issues-scan-again").isEnabled());

    // Nor while an operation runs.
    cleanModel.prepare(OperationKind::moveToUnused, {clean.plugin}, BatchOrigin::selection());
    ASSERT_TRUE(cleanModel.pending());
    auto running = cleanModel.confirmPending();
    ASSERT_TRUE(cleanModel.isRunning());
    empty.flush();
    EXPECT_FALSE(empty.description().scanEnabled);
    EXPECT_FALSE(child(empty, "issues-scan-again").isEnabled());
    QCoro::waitFor(std::move(running));
    // Waits for the scan as well as the operation, since either one keeps the button disabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanModel.isRunning() && !cleanModel.isScanning(); }));
    empty.flush();
    EXPECT_TRUE(empty.description().scanEnabled);
}

TEST(IssuesPage, ShowAllListsEveryRowAndFixAllPreparesOneMoveOfTheGroup) {
    SixIntelSandbox sandbox;
    LibraryModel model(sandbox.environment, sandbox.scanner());
    QCoro::waitFor(model.rescan());
    IssuesPage page(model);
    page.resize(900, 700);
    page.show();
    // Six issues against a cap of five: the sixth row appears only after "Show all".
    EXPECT_EQ(page.findChildren<QWidget*>("issue-row").size(), 5);
    child(page, "issues-show-all").click();
    page.flush();
    EXPECT_EQ(page.findChildren<QWidget*>("issue-row").size(), 6);
    EXPECT_EQ(page.findChild<QWidget*>("issues-show-all"), nullptr);

    EXPECT_EQ(child(page, "issues-fix-all").text(), "Fix all 6");
    child(page, "issues-fix-all").click();
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->plan.kind, OperationKind::moveToUnused);
    // One batch holds a move for each of the six plug-ins, not one pending plan per row.
    EXPECT_EQ(model.pending()->plan.moves.size(), 6U);
}

} // namespace
} // namespace td
