#include "TDHelperKit/HelperDaemon.hpp"

#include "TDPlatform/PeerProcess.hpp"

#include <algorithm>
#include <thread>

namespace td {

void HelperExitQueue::scheduleCheck(std::chrono::steady_clock::time_point when) {
    {
        const std::lock_guard guard(lock_);
        due_.push_back(when);
    }
    changed_.notify_all();
}

void HelperExitQueue::runUntilExit(HelperIdleExit& idle) {
    std::unique_lock guard(lock_);
    for (;;) {
        if (due_.empty()) {
            changed_.wait(guard);
            continue;
        }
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
    std::condition_variable_any slotFreed;
    std::size_t connections = 0;

    Shared(ListenerDelegate d, Timing t) : delegate(std::move(d)), timing(t) {}

    void serve(SocketConnection connection) const {
        const auto peer = PeerProcess::of(connection.fd());
        if (!peer) {
            return;
        }
        // A refused connection is closed before the accepted message: the client sees it invalid.
        const auto service = delegate.shouldAcceptNewConnection(*peer);
        if (!service) {
            return;
        }
        const auto deadline = [this] { return SocketClock::now() + timing.requestTimeout; };
        HelperWire::send(connection, {std::string(HelperWire::acceptedText)}, deadline());
        const auto request = HelperRequest::from(HelperWire::receive(connection, deadline()));
        if (!request) {
            return;
        }
        service->respond(*request, [&](const HelperWire::Message& reply) {
            HelperWire::send(connection, reply, deadline());
        });
    }
};

std::shared_ptr<HelperIdleExit> HelperDaemon::makeIdleExit(const std::shared_ptr<HelperExitQueue>& queue,
                                                           std::chrono::milliseconds delay) {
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
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (!connection) {
            return;
        }
        {
            std::unique_lock guard(shared_->lock);
            if (!shared_->slotFreed.wait(
                    guard, stop, [&] { return shared_->connections < shared_->timing.maximumConnections; })) {
                return;
            }
            ++shared_->connections;
        }
        // Each connection runs on its own thread, which holds the shared state it needs.
        std::thread([shared = shared_, accepted = std::move(*connection)]() mutable {
            try {
                shared->serve(std::move(accepted));
            } catch (const std::exception&) {
                // A connection that broke the protocol or timed out is simply closed.
            }
            {
                const std::lock_guard guard(shared->lock);
                --shared->connections;
            }
            shared->slotFreed.notify_one();
        }).detach();
    }
}

} // namespace td
