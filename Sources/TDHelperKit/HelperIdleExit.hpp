#pragma once
// Counts the daemon's running requests and calls its exit callback whenever the daemon is
// stale and none is running. Whoever acts on the callback checks `shouldExitNow` again then.

#include <functional>
#include <mutex>

namespace td {

class HelperIdleExit {
public:
    using ExitCallback = std::function<void(HelperIdleExit&)>;

    explicit HelperIdleExit(ExitCallback onExit);

    void begin();
    /// Never lets the count go below 0; calls the callback when the count reaches 0 while stale.
    void end();
    /// Stale for good; calls the callback when no request is running.
    void markStale();
    bool shouldExitNow();

private:
    std::mutex lock_;
    ExitCallback onExit_;
    bool stale_ = false;
    long active_ = 0;
};

} // namespace td
