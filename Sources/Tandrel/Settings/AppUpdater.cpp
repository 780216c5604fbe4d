#include "Tandrel/Settings/AppUpdater.hpp"

#include "TDApp/Environment/AppEnvironment.hpp"
#include "Tandrel/Settings/NullUpdaterController.hpp"

#include <QMetaObject>
#include <utility>

namespace td {

AppUpdater::AppUpdater(std::unique_ptr<UpdaterController> controller, bool startingUpdater, QObject* parent)
    : QObject(parent), controller_(std::move(controller)), started_(startingUpdater) {
    if (!started_) {
        return;
    }
    // Values may come from any thread: each is delivered on the main thread. A delivery still
    // queued when this object goes is dropped with it, and the subscription ends before that.
    observation_ = controller_->observeCanCheck([this](bool value) {
        QMetaObject::invokeMethod(
            this, [this, value] { setCanCheckForUpdates(value); }, Qt::QueuedConnection);
    });
    if (controller_->automaticallyChecksForUpdates()) {
        controller_->checkForUpdatesInBackground();
    }
}

AppUpdater::~AppUpdater() = default;

std::unique_ptr<AppUpdater> AppUpdater::forEnvironment(const AppEnvironment& environment) {
    return std::make_unique<AppUpdater>(std::make_unique<NullUpdaterController>(environment.settings),
                                        !environment.isSandbox());
}

void AppUpdater::checkForUpdates() {
    if (started_) {
        controller_->checkForUpdates();
    }
}

bool AppUpdater::automaticallyDownloadsUpdates() const {
    return controller_->automaticallyDownloadsUpdates();
}

void AppUpdater::setAutomaticallyDownloadsUpdates(bool value) {
    controller_->setAutomaticallyDownloadsUpdates(value);
    emit automaticallyDownloadsUpdatesChanged();
}

void AppUpdater::setCanCheckForUpdates(bool value) {
    if (canCheckForUpdates_ != value) {
        canCheckForUpdates_ = value;
        emit canCheckForUpdatesChanged();
    }
}

} // namespace td
