/*
 * Drives the real updates page as a user would, over a sandbox library prepared by a demo
 * scenario. PageWorld sets up library, disk facts and page; the tests then find widgets by object
 * name, click them, and check the model, the page or the recorded workspace. Model changes reach
 * the widgets through a rebuild, so the tests call rebuildNow before looking for new ones. Work
 * that finishes later is awaited with qWaitFor, which keeps the event loop running.
 */
#include "TDApp/Library/DiskFacts.hpp"
#include "Tandrel/Shell/DemoScenarios.hpp"
#include "Tandrel/UpdatesPages/InstallerConfirmSheet.hpp"
#include "Tandrel/UpdatesPages/UpdatesPage.hpp"
#include "TandrelTests/Shell/ShellSandbox.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;
using testing::RecordingWorkspace;
using testing::ShellSandbox;

// One fixed time for both the scenario and the page, so ages on the page do not depend on the day
// the tests run.
const system_clock::time_point noon = sys_days{2025y / March / 7} + 12h;

/// A sandbox library with the sample tree and FabFilter's products, scanned, its demo scenario
/// run, and an updates page over it.
struct PageWorld {
    // The order matters: the scenario fills the model and the disk facts are refreshed before the
    // page is built over both. waitFor runs each task to its end, so the page starts from finished
    // data.
    explicit PageWorld(const std::string& scenario, SandboxFlags flags = {}) {
        sandbox.start();
        QCoro::waitFor(LaunchOptions::perform(*sandbox.model, scenario, [] { return noon; }));
        disk = std::make_unique<DiskFacts>(*sandbox.model);
        QCoro::waitFor(disk->refresh());
        // The callbacks record what the page asks of its window: the brands to show, and how often
        // the all-plugins page was requested.
        page = std::make_unique<UpdatesPage>(
            *sandbox.model, workspace, *disk, [this](const std::string& brand) { brands.push_back(brand); },
            [this] { ++pluginPages; }, std::move(flags));
        // Set before the first explicit rebuild, so that the texts it makes use the fixed time.
        page->setClock([] { return noon; });
        page->resize(1400, 900);
        page->show();
        page->rebuildNow();
    }

    UpdatesModel& updates() const { return sandbox.model->updates(); }
    template <typename W = QWidget>
    W* find(const char* name) const {
        // Searches all descendants and gives null when the name is missing or the widget is of
        // another type, so a wrong W looks like a missing widget.
        return page->findChild<W*>(QString::fromLatin1(name));
    }

    ShellSandbox sandbox{40, true};
    RecordingWorkspace workspace;
    std::unique_ptr<DiskFacts> disk;
    std::vector<std::string> brands;
    int pluginPages = 0;
    // Declared last and so destroyed first: the page refers to the sandbox's model, the workspace
    // and the disk facts, and its callbacks write to brands and pluginPages.
    std::unique_ptr<UpdatesPage> page;
};

TEST(UpdatesPage, TheDemoReportAsAList) {
    PageWorld world("updates");
    EXPECT_EQ(world.page->objectName(), "page-updates");
    ASSERT_EQ(world.page->content().mode, UpdatesPageMode::list);
    ASSERT_NE(world.find("plugin-group-fabfilter"), nullptr);
    EXPECT_NE(world.find("updates-not-checked"), nullptr);
    EXPECT_FALSE(world.find<QLabel>("updates-summary")->text().isEmpty());

    // The picker filters; the folding button folds.
    world.find<QPushButton>("source-claude")->click();
    EXPECT_EQ(world.page->viewState().filter, SourceFilter::claude);
    world.find<QPushButton>("source-all")->click();
    world.page->rebuildNow();
    // The button's name does not carry the brand, so it is looked up inside the group, and the
    // group itself after the rebuild that follows the filter change.
    world.find("plugin-group-fabfilter")->findChild<QPushButton*>("plugin-group-fold")->click();
    // Folding is kept in the model, not in the page's view state, where the filter lives.
    EXPECT_TRUE(world.updates().collapsedBrands().contains("fabfilter"));

    // A search that finds nothing offers the all-plugins page.
    world.page->setQuery(SearchQuery("nothing like this"));
    world.page->rebuildNow();
    ASSERT_NE(world.find("updates-nothing-found"), nullptr);
    EXPECT_EQ(world.find("updates-not-checked"), nullptr);
    world.find<QPushButton>("search-all-plugins")->click();
    EXPECT_EQ(world.pluginPages, 1);
}

TEST(UpdatesPage, AnsweringTheSharingQuestion) {
    PageWorld world("updates");
    if (world.updates().pendingSubmissions().empty()) {
        GTEST_SKIP() << "the sample tree has no plug-in the demo list leaves out";
    }
    ASSERT_NE(world.find("updates-consent"), nullptr);
    world.find<QPushButton>("consent-dont-send")->click();
    // The answer is stored as an optional: empty means not yet asked, so waiting for a value also
    // accepts the "no" given here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.updates().shareUnknownPlugins().has_value(); }));
    world.page->rebuildNow();
    EXPECT_EQ(world.find("updates-consent"), nullptr);
    // The hint about sending sits inside this section, which has to be opened and rebuilt before
    // the label exists.
    world.find<QAbstractButton>("not-checked-toggle")->click();
    world.page->rebuildNow();
    ASSERT_NE(world.find<QLabel>("not-checked-sending"), nullptr);
    EXPECT_EQ(world.find<QLabel>("not-checked-sending")->text(),
              "Sending is off. Turn it on in Settings › Updates.");
}

// The sheet mirrors the model's pending confirmation. Rejecting or accepting it clears the pending
// requests, and only accepting puts installers into downloads.
TEST(UpdatesPage, TheInstallerSheetFollowsThePendingConfirmation) {
    PageWorld world("installers-confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Rebuilding inside the wait lets the sheet appear as soon as the model has its requests.
        world.page->rebuildNow();
        return world.page->confirmSheet() != nullptr;
    }));
    InstallerConfirmSheet* const sheet = world.page->confirmSheet();
    EXPECT_EQ(sheet->width(), InstallerConfirmSheet::sheetWidth);
    EXPECT_EQ(sheet->findChild<QLabel*>("installer-confirm-title")->text(), "Download 3 installers?");

    // Cancelling clears the pending requests and queues nothing.
    sheet->reject();
    EXPECT_FALSE(world.updates().pendingConfirmation());
    world.updates().downloader().idle();
    EXPECT_TRUE(world.updates().downloads().empty());

    // A row's "Download" asks again; confirming queues that one installer.
    world.page->rebuildNow();
    // Row names end in the product ID, vendor and key joined by "|", the same ID that later keys
    // the download.
    auto* const row = world.find("plugin-row-fabfilter|fabfilterproq3");
    ASSERT_NE(row, nullptr);
    row->findChild<QPushButton*>("download-button")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        world.page->rebuildNow();
        return world.page->confirmSheet() != nullptr;
    }));
    world.page->confirmSheet()->accept();
    EXPECT_FALSE(world.updates().pendingConfirmation());
    // The download is queued after accept returns, so its entry is awaited before the rebuild that
    // draws its line.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return world.updates().downloads().contains("fabfilter|fabfilterproq3"); }));
    world.page->rebuildNow();
    EXPECT_NE(world.find("installer-line-fabfilter|fabfilterproq3"), nullptr);
}

TEST(UpdatesPage, ARunningDownloadShowsItsProgress) {
    PageWorld world("installers");
    // The bar exists once the download has started and a rebuild has seen it, so both are repeated
    // until it turns up.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        world.page->rebuildNow();
        return world.page->findChild<QProgressBar*>(
                   QStringLiteral("installer-progress-fabfilter|fabfilterproq3")) != nullptr;
    }));
}

TEST(UpdatesPage, SandboxFlagsFoldBrandsAndRecordReleaseNotes) {
    SandboxFlags flags;
    // "nobody" matches no brand in the library and is still kept, so folding does not depend on
    // the brand being present.
    flags.collapsedBrands = {"fabfilter", "nobody"};
    flags.releaseNotes = "https://www.fabfilter.com/notes";
    // No name is given, so the title falls back to "Release notes" followed by this version.
    flags.releaseNotesVersion = "3.22";
    PageWorld world("updates", flags);
    EXPECT_TRUE(world.updates().collapsedBrands().contains("fabfilter"));
    EXPECT_TRUE(world.updates().collapsedBrands().contains("nobody"));
    // The page opened its notes before any presenter was set, so it has to hold on to the request.
    ASSERT_TRUE(world.page->notes());
    EXPECT_EQ(world.page->notes()->title(), "Release notes 3.22");

    // The window connects the sheet later and still gets the recorded notes.
    std::vector<std::string> presented;
    // Setting the presenter delivers the held request at once, exactly one time.
    world.page->setNotesPresenter(
        [&](const ReleaseNotesRequest& request) { presented.push_back(request.title()); });
    EXPECT_EQ(presented, std::vector<std::string>{"Release notes 3.22"});
    // An https address belongs to the sheet, so nothing goes to the workspace.
    EXPECT_TRUE(world.workspace.opened.empty());
}

// Addresses the sheet may not show go to the workspace, which hands only web addresses on.
TEST(UpdatesPage, OtherReleaseNotesGoThroughTheWorkspace) {
    // A new world for each link, so opened starts empty and must hold exactly one entry.
    for (const char* link : {"http://example.com/notes", "macappstore://itunes.apple.com/app/id1"}) {
        SandboxFlags flags;
        flags.releaseNotes = link;
        PageWorld world("updates", flags);
        EXPECT_FALSE(world.page->notes()) << link;
        ASSERT_EQ(world.workspace.opened.size(), 1U) << link;
        EXPECT_EQ(world.workspace.opened.front().url.toString().toStdString(), link);
        // Both addresses are recorded, but handedOn is true for the http one and false for the
        // store's scheme.
        EXPECT_EQ(world.workspace.opened.front().handedOn, std::string_view(link).starts_with("http:"))
            << link;
    }
}

} // namespace
} // namespace td
