#pragma once
// The self-update controller: what the menu and the settings window need of the framework that
// updates the application itself. Whether a check can start now (mirrored from the updater while
// it runs, false for the object's whole life when it was not started), the user's check, and the
// setting that new versions download by themselves. Lives on the main thread.

#include "Tandrel/Settings/UpdaterController.hpp"

#include <QObject>
#include <memory>

namespace td {

struct AppEnvironment;

class AppUpdater final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyDownloadsUpdates READ automaticallyDownloadsUpdates WRITE
                   setAutomaticallyDownloadsUpdates NOTIFY automaticallyDownloadsUpdatesChanged)

public:
    /// Takes `controller` (not null), made with its updater started exactly when
    /// `startingUpdater` holds. Started, it follows the updater's can-check state and asks for a
    /// background check at once when automatic checks are on; not started, it does nothing.
    AppUpdater(std::unique_ptr<UpdaterController> controller, bool startingUpdater,
               QObject* parent = nullptr);
    ~AppUpdater() override;

    /// The application's controller: started outside a sandbox, over this system's updater,
    /// which has no framework behind it.
    static std::unique_ptr<AppUpdater> forEnvironment(const AppEnvironment& environment);

    bool started() const noexcept { return started_; }
    bool canCheckForUpdates() const noexcept { return canCheckForUpdates_; }
    /// The user's check for updates ("Check for Updates…"); nothing when not started.
    void checkForUpdates();

    bool automaticallyDownloadsUpdates() const;
    /// Sets the updater's setting and announces it, on every call.
    void setAutomaticallyDownloadsUpdates(bool value);

signals:
    void canCheckForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();

private:
    void setCanCheckForUpdates(bool value);

    const std::unique_ptr<UpdaterController> controller_;
    const bool started_;
    std::unique_ptr<UpdaterController::Subscription> observation_;
    bool canCheckForUpdates_ = false;
};

} // namespace td
