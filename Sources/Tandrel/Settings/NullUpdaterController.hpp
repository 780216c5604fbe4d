#pragma once
// The updater of a system without a self-update framework: it can never check, so the user's
// check stays unavailable, and nothing touches the network. The automatic-download setting is
// kept in the settings store all the same, under "automaticallyDownloadsUpdates".

#include "TDApp/Environment/KeyValueSettings.hpp"
#include "Tandrel/Settings/UpdaterController.hpp"

#include <memory>

namespace td {

class NullUpdaterController final : public UpdaterController {
public:
    /// `settings` must not be null.
    explicit NullUpdaterController(std::shared_ptr<KeyValueSettings> settings);

    /// Tells `observer` once that no check can start; nothing follows.
    std::unique_ptr<Subscription> observeCanCheck(CanCheckObserver observer) override;
    void checkForUpdates() override {}
    bool automaticallyChecksForUpdates() const override { return false; }
    void checkForUpdatesInBackground() override {}
    /// Off until the user turns it on; any stored text but "true" reads as off.
    bool automaticallyDownloadsUpdates() const override;
    void setAutomaticallyDownloadsUpdates(bool value) override;

private:
    std::shared_ptr<KeyValueSettings> settings_;
};

} // namespace td
