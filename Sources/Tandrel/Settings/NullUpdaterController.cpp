/*
 * Stands in for an updater with nothing to run: only the download setting does any work, kept as
 * the text "true" or "false" in the shared settings store.
 */
#include "Tandrel/Settings/NullUpdaterController.hpp"

#include <string>
#include <utility>

namespace td {

NullUpdaterController::NullUpdaterController(std::shared_ptr<KeyValueSettings> settings)
    : settings_(std::move(settings)) {}

std::unique_ptr<UpdaterController::Subscription>
NullUpdaterController::observeCanCheck(CanCheckObserver observer) {
    // The observer runs before this returns, so the caller does not hold the subscription yet.
    observer(false);
    return std::make_unique<Subscription>();
}

bool NullUpdaterController::automaticallyDownloadsUpdates() const {
    return settings_->string(std::string(SettingsKey::automaticallyDownloadsUpdates)) == "true";
}

void NullUpdaterController::setAutomaticallyDownloadsUpdates(bool value) {
    settings_->set(value ? "true" : "false", std::string(SettingsKey::automaticallyDownloadsUpdates));
}

} // namespace td
