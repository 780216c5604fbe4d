#pragma once
// The software-update framework that updates the application itself, as the self-update
// controller reaches it: whether a check can start, the user's check, the background check at
// launch and the two settings. A controller is made once, with its updater started or not.

#include <functional>
#include <memory>

namespace td {

class UpdaterController {
public:
    /// Ends the observation it was returned for when destroyed: no call of the observer starts
    /// after that, and one under way has returned.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };
    using CanCheckObserver = std::function<void(bool)>;

    virtual ~UpdaterController() = default;

    /// Calls `observer` with the current can-check state at once and with every later value,
    /// on any thread, until the subscription ends.
    virtual std::unique_ptr<Subscription> observeCanCheck(CanCheckObserver observer) = 0;
    /// The user's check, with the framework's own windows.
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void checkForUpdatesInBackground() = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool value) = 0;

protected:
    UpdaterController() = default;
    UpdaterController(const UpdaterController&) = default;
    UpdaterController& operator=(const UpdaterController&) = default;
};

} // namespace td
