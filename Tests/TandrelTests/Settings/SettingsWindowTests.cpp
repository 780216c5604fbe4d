// The settings window's widgets over a sandbox library model: the tabs, the controls writing into
// the models and showing their values, and the helper tab over a scripted installer and self test.

#include "Support/TemporaryFolder.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDApp/Updates/UpdatesModel.hpp"
#include "Tandrel/Settings/AppUpdater.hpp"
#include "Tandrel/Settings/NullUpdaterController.hpp"
#include "Tandrel/Settings/SettingsWindow.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace td {
namespace {

/// An installer whose status the test sets; it records what it was asked to do.
class ScriptedInstaller final : public HelperInstalling {
public:
    // Counts the questions so that a test can tell a tab that really asked from one that shows an
    // old value.
    HelperStatus status() override {
        ++statusQuestions;
        return current;
    }
    // The call is recorded before the failure is thrown, so `calls` also holds failed attempts.
    // `failure` stays set until the test resets it, and every attempt until then throws. Only a
    // success moves the status to enabled.
    void install() override {
        calls.push_back("install");
        if (failure) {
            throw std::runtime_error(*failure);
        }
        current = HelperStatus::enabled();
    }
    void openApprovalSettings() override { calls.push_back("approval"); }

    HelperStatus current = HelperStatus::notInstalled();
    std::optional<std::string> failure;
    std::vector<std::string> calls;
    int statusQuestions = 0;
};

/// A library model over a sandbox folder, with a scripted installer and self test when asked for
/// one (as on a real machine), and the window on `tab`.
struct SettingsFixture {
    // The order matters: the environment must be complete before the model is built from it, and
    // the window refers to both the model and the updater. Without `withInstaller` the sandbox
    // environment is used as it comes, which is the case that shows "Not needed in the sandbox".
    explicit SettingsFixture(const std::string& tab, bool withInstaller = false) {
        AppEnvironment environment = AppEnvironment::sandbox(folder.url());
        if (withInstaller) {
            installer = std::make_shared<ScriptedInstaller>();
            environment.installer = installer;
            // The lambda keeps a pointer to this fixture, so the report and failure can be changed
            // between clicks and the next run sees the new values. The fixture must therefore stay
            // where it is and outlive every self test. The count goes up before the failure is
            // thrown, so failed runs count too.
            environment.helperSelfTest = [this]() -> std::string {
                ++selfTests;
                if (selfTestFailure) {
                    throw std::runtime_error(*selfTestFailure);
                }
                return selfTestReport;
            };
        }
        model = std::make_unique<LibraryModel>(environment);
        updater = std::make_unique<AppUpdater>(std::make_unique<NullUpdaterController>(environment.settings),
                                               withInstaller);
        window = std::make_unique<SettingsWindow>(*model, *updater, tab);
        window->show();
        // Gives the window a turn of the event loop so that work queued while it was shown is done
        // before the test looks at the widgets.
        QCoreApplication::processEvents();
    }

    // Throws when the name or the widget type doesn't match, so a renamed widget ends the test
    // with its name in the message and no null reference is made.
    template <typename Widget>
    Widget& find(const char* name) const {
        auto* const widget = window->findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            throw std::logic_error(std::string("no widget ") + name);
        }
        return *widget;
    }
    QString text(const char* name) const { return find<QLabel>(name).text(); }
    // Asks relative to the window, so the result covers the widget's own hidden flag and that of
    // the parents in between. A widget on the tab that isn't current counts as not shown.
    bool shows(const char* name) const { return find<QWidget>(name).isVisibleTo(window.get()); }

    // Members are destroyed from the bottom up: the window goes first, then the updater and the
    // model it refers to, and the folder last. Moving the window above the model would leave it
    // with dangling references during teardown.
    testing::TemporaryFolder folder;
    std::shared_ptr<ScriptedInstaller> installer;
    std::string selfTestReport;
    std::optional<std::string> selfTestFailure;
    // Atomic so that the test can poll it whichever thread the self test runs on. It also makes
    // the fixture impossible to copy or move, which the captured `this` relies on.
    std::atomic<int> selfTests{0};
    std::unique_ptr<LibraryModel> model;
    std::unique_ptr<AppUpdater> updater;
    std::unique_ptr<SettingsWindow> window;
};

TEST(SettingsWindow, OpensOnTheNamedTabAndKeepsItsSize) {
    // Pairs the requested tab with the one expected. An unknown name such as "general" and an
    // empty one both fall back to "updates".
    for (const auto& [asked, shown] : std::vector<std::pair<std::string, std::string>>{
             {"helper", "helper"}, {"updates", "updates"}, {"general", "updates"}, {"", "updates"}}) {
        SettingsFixture fixture(asked);
        EXPECT_EQ(fixture.window->objectName(), "settings-window");
        EXPECT_EQ(fixture.window->tab(), shown) << "asked for \"" << asked << "\"";
        EXPECT_EQ(fixture.window->size(), SettingsWindow::windowSize);
        // Picks the tab that isn't showing in every case: "general" fell back to "updates", so it
        // switches to "helper". The size check then follows a real change of page, whose contents
        // could otherwise resize the window.
        fixture.window->selectTab(asked == "helper" ? "updates" : "helper");
        QCoreApplication::processEvents();
        EXPECT_EQ(fixture.window->size(), SettingsWindow::windowSize) << "after switching from " << asked;
    }
}

TEST(SettingsWindow, TheUpdatesControlsWriteIntoTheModelsAndFollowThem) {
    SettingsFixture fixture("updates");
    UpdatesModel& updates = fixture.model->updates();
    EXPECT_EQ(fixture.text("settings-status"), "The version list hasn’t been downloaded yet.");

    auto& automatic = fixture.find<QCheckBox>("settings-auto-download");
    EXPECT_EQ(automatic.text(), "Download new versions automatically");
    automatic.click();
    EXPECT_TRUE(fixture.updater->automaticallyDownloadsUpdates());

    auto& frequency = fixture.find<QComboBox>("settings-frequency");
    ASSERT_EQ(frequency.count(), 3);
    EXPECT_EQ(frequency.itemText(0), "Every day");
    EXPECT_EQ(frequency.itemText(2), "Manually");
    // Setting the index from code doesn't emit `activated`, which Qt keeps for a choice made by
    // the user, so the signal is emitted by hand to stand for one.
    frequency.setCurrentIndex(1);
    emit frequency.activated(1);
    EXPECT_EQ(updates.frequency(), UpdateFrequency::weekly);
    // Now the other direction: the value changes in the model and the box must follow after a turn
    // of the loop.
    updates.setFrequency(UpdateFrequency::manually);
    QCoreApplication::processEvents();
    EXPECT_EQ(frequency.currentIndex(), 2);

    // Before the first scan there is no inventory: turning sharing on only records the answer.
    auto& sharing = fixture.find<QCheckBox>("settings-share");
    EXPECT_FALSE(sharing.isChecked()) << "not answered yet";
    // The precondition of this half of the test. With an inventory the answer takes another path,
    // which the next test covers, and it couldn't be expected right after the click.
    ASSERT_FALSE(fixture.model->inventory());
    sharing.click();
    EXPECT_EQ(updates.shareUnknownPlugins(), std::optional(true));
    EXPECT_TRUE(updates.pendingSubmissions().empty());
    updates.setShareUnknownPlugins(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sharing.isChecked());
}

TEST(SettingsWindow, WithAnInventoryTheSharingAnswerGoesThroughTheModel) {
    SettingsFixture fixture("updates");
    // Runs the model's start to its end, so the inventory exists before the click.
    QCoro::waitFor(fixture.model->start());
    ASSERT_TRUE(fixture.model->inventory());
    auto& sharing = fixture.find<QCheckBox>("settings-share");
    sharing.click();
    UpdatesModel& updates = fixture.model->updates();
    // Waits for the answer to reach the model, since the click can return before it does. The
    // checkbox is checked only after that, to show that it agrees with the stored value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.shareUnknownPlugins() == std::optional(true); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sharing.isChecked());
}

TEST(SettingsWindow, TheHelperTabInTheSandboxNeedsNoHelper) {
    SettingsFixture fixture("helper");
    EXPECT_EQ(fixture.text("helper-status"), "Not needed in the sandbox");
    EXPECT_EQ(fixture.find<QPushButton>("helper-first-button").text(), "Allow…");
    EXPECT_FALSE(fixture.find<QPushButton>("helper-test-button").isEnabled());
    EXPECT_FALSE(fixture.shows("helper-error"));
    EXPECT_FALSE(fixture.shows("helper-output"));
    EXPECT_EQ(fixture.text("helper-version-note"),
              "The helper moves plugin files in folders that belong to the system. Version 3.");
    // With no installer there is nothing to install, so the click must leave the text as it was
    // and not throw.
    fixture.find<QPushButton>("helper-first-button").click();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.text("helper-status"), "Not needed in the sandbox");
}

TEST(SettingsWindow, TheHelperTabAsksForTheStatusWhenShownAndInstallsApprovesAndTests) {
    SettingsFixture fixture("updates", true);
    ScriptedInstaller& installer = *fixture.installer;
    // Set after the window opened on the other tab, so the text below can appear only if selecting
    // the helper tab asks for the status again.
    installer.current = HelperStatus::needsApproval();
    fixture.window->selectTab("helper");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fixture.text("helper-status") == "Helper needs approval in Login Items"; }));
    // A lower bound, because the test depends on the question being asked and not on how often.
    EXPECT_GE(installer.statusQuestions, 1);
    auto& first = fixture.find<QPushButton>("helper-first-button");
    auto& test = fixture.find<QPushButton>("helper-test-button");
    EXPECT_EQ(first.text(), "Open Login Items");
    EXPECT_FALSE(test.isEnabled());
    first.click();
    // Compares the whole list, which also shows that this click didn't call `install`.
    EXPECT_EQ(installer.calls, (std::vector<std::string>{"approval"}));

    // A failed installation shows its description; a later one that succeeds clears it.
    installer.current = HelperStatus::notInstalled();
    installer.failure = "The service manager refused the helper";
    // The scripted installer announces nothing when `current` changes, so leaving the tab and
    // coming back is what makes the tab ask again.
    fixture.window->selectTab("updates");
    fixture.window->selectTab("helper");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.text() == "Allow…"; }));
    first.click();
    // The error line arrives after the click returns, so it is waited for. The text is the
    // exception's own, passed on unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.shows("helper-error"); }));
    EXPECT_EQ(fixture.text("helper-error"), "The service manager refused the helper");
    // From here `install` succeeds and sets the status to enabled, which gives the button its new
    // text and turns the test button on.
    installer.failure.reset();
    first.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.text() == "Reinstall helper"; }));
    EXPECT_FALSE(fixture.shows("helper-error"));
    EXPECT_EQ(fixture.text("helper-status"), "Helper is on");
    EXPECT_TRUE(test.isEnabled());

    // The report shows; an empty one hides the line; a failure shows its text instead.
    fixture.selfTestReport = "socket: ok\nmove: ok";
    test.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.shows("helper-output"); }));
    EXPECT_EQ(fixture.text("helper-output"), "socket: ok\nmove: ok");
    // The output line is visible from the previous run, so its disappearance proves that the empty
    // report was handled. It also leaves the line hidden, so the wait after the failure can't be
    // met by old output.
    fixture.selfTestReport.clear();
    test.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fixture.shows("helper-output"); }));
    fixture.selfTestFailure = "The helper didn’t answer";
    test.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.shows("helper-output"); }));
    EXPECT_EQ(fixture.text("helper-output"), "The helper didn’t answer");
}

TEST(SettingsWindow, AReportArrivingAfterTheWindowClosedIsDropped) {
    SettingsFixture fixture("helper", true);
    fixture.installer->current = HelperStatus::enabled();
    // The test button works only when the helper is enabled, and clicking a disabled button does
    // nothing. The status has to reach the tab before the click, or no self test would start.
    QCoro::waitFor(fixture.model->refreshHelperStatus());
    QCoreApplication::processEvents();
    fixture.find<QPushButton>("helper-test-button").click();
    // Destroys the window with the self test's result still to be delivered. The model and the
    // fixture stay alive, because the self test writes to the fixture's counter.
    fixture.window.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.selfTests == 1; }));
    // The model's continuation and the tab's run in later turns of the loop.
    QCoro::waitFor(fixture.model->refreshHelperStatus());
    // There is no value left to expect: the test passes if the late result is delivered without
    // reaching for the destroyed tab.
    QCoreApplication::processEvents();
}

} // namespace
} // namespace td
