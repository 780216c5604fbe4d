/*
 * Two threads carry the daemon: the caller of `run` sleeps in the exit queue while an acceptor
 * thread takes connections and starts a detached thread for each admitted one. What those threads
 * need (the delegate, the timing and the connection counts) sits in `Shared`, which each of them
 * co-owns. A place taken by `admit` must be given back by exactly one `release`: at the end of the
 * connection's thread, or where that thread could not be started.
 */
#include "TDHelperKit/HelperDaemon.hpp"

#include "TDPlatform/PeerProcess.hpp"

#include <algorithm>
#include <map>
#include <system_error>
#include <thread>

namespace td {

void HelperExitQueue::scheduleCheck(std::chrono::steady_clock::time_point when) {
    {
        const std::lock_guard guard(lock_);
        due_.push_back(when);
    }
    changed_.notify_all();
}

// A check that finds requests still running is simply used up, because the idle exit's callback
// schedules a new one when the last of them ends.
void HelperExitQueue::runUntilExit(HelperIdleExit& idle) {
    std::unique_lock guard(lock_);
    for (;;) {
        if (due_.empty()) {
            changed_.wait(guard);
            continue;
        }
        // Checks may be added out of order, so the earliest is looked up on each pass. Its time is
        // copied because `scheduleCheck` can reallocate the vector while the wait has the lock
        // released.
        const auto next = std::min_element(due_.begin(), due_.end());
        const auto when = *next;
        if (std::chrono::steady_clock::now() < when) {
            changed_.wait_until(guard, when);
            continue;
        }
        due_.erase(next);
        guard.unlock();
        if (idle.shouldExitNow()) {
            return;
        }
        guard.lock();
    }
}

struct HelperDaemon::Shared {
    ListenerDelegate delegate;
    Timing timing;
    std::mutex lock;
    std::size_t connections = 0;
    std::map<std::uint32_t, std::size_t> connectionsOf;

    Shared(ListenerDelegate d, Timing t) : delegate(std::move(d)), timing(t) {}

    /// Takes a place for a connection of `uid`; false when that user or everyone is at the cap.
    bool admit(std::uint32_t uid) {
        const std::lock_guard guard(lock);
        std::size_t& mine = connectionsOf[uid];
        if (connections >= timing.maximumConnections || mine >= timing.maximumConnectionsPerUser) {
            // The lookup above inserts a zero entry when a user without connections meets the
            // total cap; dropping it keeps the map to users who hold a place.
            if (mine == 0) {
                connectionsOf.erase(uid);
            }
            return false;
        }
        ++mine;
        ++connections;
        return true;
    }

    void release(std::uint32_t uid) {
        const std::lock_guard guard(lock);
        --connections;
        if (--connectionsOf[uid] == 0) {
            connectionsOf.erase(uid);
        }
    }

    void serve(SocketConnection connection, const PeerProcess& peer, SocketDeadline requestDeadline) const {
        // A refused connection is closed before the accepted message: the client sees it invalid.
        const auto service = delegate.shouldAcceptNewConnection(peer);
        if (!service) {
            return;
        }
        // The deadline is a fixed point set at acceptance, shared by this send and the receive.
        HelperWire::send(connection, {std::string(HelperWire::acceptedText)}, requestDeadline);
        const auto request = HelperRequest::from(HelperWire::receive(connection, requestDeadline));
        if (!request) {
            return;
        }
        service->respond(*request, [&](const HelperWire::Message& reply) {
            // The reply's time starts when it is ready: with the default 10 seconds, a reply
            // produced 5 seconds after acceptance may be sent until second 15.
            HelperWire::send(connection, reply, SocketClock::now() + timing.replyTimeout);
        });
    }
};

std::shared_ptr<HelperIdleExit> HelperDaemon::makeIdleExit(const std::shared_ptr<HelperExitQueue>& queue,
                                                           std::chrono::milliseconds delay) {
    // Held weakly, so the callback does nothing once the queue is gone.
    std::weak_ptr<HelperExitQueue> weakQueue = queue;
    return std::make_shared<HelperIdleExit>([weakQueue, delay](HelperIdleExit&) {
        if (const auto target = weakQueue.lock()) {
            target->scheduleCheck(std::chrono::steady_clock::now() + delay);
        }
    });
}

HelperDaemon::HelperDaemon(ListenerDelegate delegate, SocketListener listener,
                           std::shared_ptr<HelperExitQueue> queue, Timing timing)
    : shared_(std::make_shared<Shared>(std::move(delegate), timing)), listener_(std::move(listener)),
      queue_(std::move(queue)) {}

HelperDaemon::~HelperDaemon() = default;

int HelperDaemon::run() {
    acceptor_ = std::jthread([this](const std::stop_token& stop) { acceptLoop(stop); });
    queue_->runUntilExit(shared_->delegate.idle());
    acceptor_.request_stop();
    acceptor_.join();
    return 0;
}

void HelperDaemon::acceptLoop(const std::stop_token& stop) {
    for (;;) {
        std::optional<SocketConnection> connection;
        try {
            connection = listener_.accept(stop);
        } catch (const std::exception&) {
            // Without the pause, an error that lasts would make this loop spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (!connection) {
            return;
        }
        const SocketDeadline requestDeadline = SocketClock::now() + shared_->timing.requestDeadline;
        auto peer = PeerProcess::of(connection->fd());
        if (!peer || !shared_->admit(peer->credentials().uid)) {
            continue; // closed at once: the caller sees the connection refused
        }
        // Each connection runs on its own thread, which holds the shared state it needs.
        const std::uint32_t uid = peer->credentials().uid;
        // `uid` is copied beforehand because `peer` is moved into the closure and can't be read in
        // the handler below.
        try {
            std::thread([shared = shared_, accepted = std::move(*connection), caller = std::move(*peer),
                         requestDeadline]() mutable {
                try {
                    shared->serve(std::move(accepted), caller, requestDeadline);
                } catch (const std::exception&) {
                    // A connection that broke the protocol or missed its deadline is simply closed.
                }
                // Reached after a caught failure too. `serve` took the connection by value, so it
                // is closed before its place is freed.
                shared->release(caller.credentials().uid);
            }).detach();
        } catch (const std::system_error&) {
            shared_->release(uid); // no thread to be had now: the connection is closed
        }
    }
}

} // namespace td
