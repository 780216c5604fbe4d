// The self-update controller over a scripted updater: what a started and an idle controller
// mirror, ask for and store.

#include "TDApp/Environment/MemorySettings.hpp"
#include "Tandrel/Settings/AppUpdater.hpp"
#include "Tandrel/Settings/NullUpdaterController.hpp"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace td {
namespace {

/// What the scripted updater was asked, shared with the test after the controller took it.
struct UpdaterLog {
    // Calls are recorded in order, so tests can check the sequence as well as the fact.
    std::vector<std::string> calls;
    // Kept here so that a test can send values as the updater would, even after the controller is
    // gone.
    UpdaterController::CanCheckObserver observer;
    bool automaticChecks = false;
    bool automaticDownloads = false;
};

// Writes what it is asked into the shared log. The controller owns this object, so the test keeps
// its own shared pointer to the log and never touches the updater directly.
class ScriptedUpdater final : public UpdaterController {
public:
    explicit ScriptedUpdater(std::shared_ptr<UpdaterLog> log) : log_(std::move(log)) {}

    std::unique_ptr<Subscription> observeCanCheck(CanCheckObserver observer) override {
        log_->calls.push_back("observe");
        log_->observer = std::move(observer);
        // Reports a first value during the registration itself, so the controller's observer has
        // to cope with a call before observeCanCheck has returned.
        log_->observer(false);
        return std::make_unique<Subscription>();
    }
    void checkForUpdates() override { log_->calls.push_back("check"); }
    bool automaticallyChecksForUpdates() const override { return log_->automaticChecks; }
    void checkForUpdatesInBackground() override { log_->calls.push_back("background check"); }
    bool automaticallyDownloadsUpdates() const override { return log_->automaticDownloads; }
    void setAutomaticallyDownloadsUpdates(bool value) override {
        log_->calls.push_back(value ? "downloads on" : "downloads off");
        log_->automaticDownloads = value;
    }

private:
    std::shared_ptr<UpdaterLog> log_;
};

using Calls = std::vector<std::string>;

TEST(AppUpdater, StartedItMirrorsTheUpdaterOnTheMainThreadAndChecksAtLaunchOnlyWhenAsked) {
    for (const bool automaticChecks : {false, true}) {
        const auto log = std::make_shared<UpdaterLog>();
        log->automaticChecks = automaticChecks;
        AppUpdater updater(std::make_unique<ScriptedUpdater>(log), true);
        // Observing comes first; the background check follows only if the updater has automatic
        // checks on.
        EXPECT_EQ(log->calls, automaticChecks ? (Calls{"observe", "background check"}) : (Calls{"observe"}))
            << "automatic checks " << automaticChecks;

        // The spy is attached before the first true is sent, so it sees the one change from false
        // to true.
        QSignalSpy changes(&updater, &AppUpdater::canCheckForUpdatesChanged);
        log->observer(true);
        EXPECT_FALSE(updater.canCheckForUpdates()) << "delivered in a later turn of the main loop";
        QCoreApplication::processEvents();
        EXPECT_TRUE(updater.canCheckForUpdates());
        log->observer(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(changes.count(), 1) << "an equal value announces nothing";

        // A check the user asks for goes to the updater whether or not automatic checks are on.
        updater.checkForUpdates();
        EXPECT_EQ(log->calls.back(), "check");
    }
}

TEST(AppUpdater, AValueQueuedWhenTheControllerGoesIsDropped) {
    const auto log = std::make_shared<UpdaterLog>();
    auto updater = std::make_unique<AppUpdater>(std::make_unique<ScriptedUpdater>(log), true);
    // This leaves a delivery waiting in the event queue when the controller is destroyed on the
    // next line.
    log->observer(true);
    updater.reset();
    // Runs the queue after the controller's end. The test passes if the waiting delivery does not
    // reach the destroyed object; there is no value left to compare.
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST(AppUpdater, NotStartedItNeverChecksButStillKeepsTheDownloadSetting) {
    const auto log = std::make_shared<UpdaterLog>();
    // Automatic checks are on, so the empty log below is due to the controller not being started
    // and not to this setting.
    log->automaticChecks = true;
    AppUpdater updater(std::make_unique<ScriptedUpdater>(log), false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    // Not even the observer was registered, and the explicit check was not passed on.
    EXPECT_TRUE(log->calls.empty());

    QSignalSpy changes(&updater, &AppUpdater::automaticallyDownloadsUpdatesChanged);
    updater.setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(updater.automaticallyDownloadsUpdates());
    updater.setAutomaticallyDownloadsUpdates(true);
    // The second write has the same value and still reaches the updater, unlike the can-check
    // state, which drops equal values.
    EXPECT_EQ(log->calls, (Calls{"downloads on", "downloads on"}));
    EXPECT_EQ(changes.count(), 2) << "every write is announced";
}

TEST(AppUpdater, TheNullUpdaterCanNeverCheckAndStoresTheDownloadSetting) {
    // Shared with the null updater, so the test can read what it stored and also write to it from
    // outside.
    const auto settings = std::make_shared<MemorySettings>();
    AppUpdater updater(std::make_unique<NullUpdaterController>(settings), true);
    QCoreApplication::processEvents();
    // Being started does not imply being able to check: the controller is running, but this
    // updater never reports that a check is possible.
    EXPECT_TRUE(updater.started());
    EXPECT_FALSE(updater.canCheckForUpdates());
    // Nothing is stored yet, and a missing setting reads as off.
    EXPECT_FALSE(updater.automaticallyDownloadsUpdates());

    updater.setAutomaticallyDownloadsUpdates(true);
    const std::string key(SettingsKey::automaticallyDownloadsUpdates);
    // The setting is stored as a word, so off is written as "false" and the key is not removed.
    EXPECT_EQ(settings->string(key), "true");
    updater.setAutomaticallyDownloadsUpdates(false);
    EXPECT_EQ(settings->string(key), "false");
    settings->set("yes", key);
    EXPECT_FALSE(updater.automaticallyDownloadsUpdates()) << "any text but \"true\" is off";
}

} // namespace
} // namespace td
