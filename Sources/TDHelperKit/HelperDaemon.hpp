#pragma once
// The daemon's server: accepts connections on the listening socket, closes at once those beyond
// the caps (per user and in total), decides on the others through the listener delegate, serves
// one request per connection on its own thread, and runs the main queue where the idle exit's
// checks land 0.2 seconds after they are scheduled.

#include "TDHelperKit/ListenerDelegate.hpp"
#include "TDPlatform/SocketListener.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace td {

/// The main queue: checks of the idle exit that fall due at a time.
class HelperExitQueue {
public:
    void scheduleCheck(std::chrono::steady_clock::time_point when);
    /// Blocks until a due check finds `idle` ready to exit.
    void runUntilExit(HelperIdleExit& idle);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::chrono::steady_clock::time_point> due_;
};

class HelperDaemon {
public:
    struct Timing {
        std::chrono::milliseconds exitDelay = std::chrono::milliseconds(200);
        /// From accepting a connection until its whole request has arrived; then it is closed.
        std::chrono::milliseconds requestDeadline = std::chrono::seconds(2);
        /// The client must take its reply within this time.
        std::chrono::milliseconds replyTimeout = std::chrono::seconds(10);
        /// Connections served at once for one user, and for all users. A connection beyond
        /// either is closed at once, so no caller can lock the others out.
        std::size_t maximumConnectionsPerUser = 4;
        std::size_t maximumConnections = 256;
    };

    /// The idle exit whose callback schedules a check on `queue`.
    static std::shared_ptr<HelperIdleExit> makeIdleExit(const std::shared_ptr<HelperExitQueue>& queue,
                                                        std::chrono::milliseconds delay);

    HelperDaemon(ListenerDelegate delegate, SocketListener listener, std::shared_ptr<HelperExitQueue> queue,
                 Timing timing);
    ~HelperDaemon();
    HelperDaemon(const HelperDaemon&) = delete;
    HelperDaemon& operator=(const HelperDaemon&) = delete;

    /// Serves until the daemon is stale and idle at a check; then returns the exit status 0.
    int run();

private:
    struct Shared;
    void acceptLoop(const std::stop_token& stop);

    std::shared_ptr<Shared> shared_;
    SocketListener listener_;
    std::shared_ptr<HelperExitQueue> queue_;
    std::jthread acceptor_;
};

} // namespace td
