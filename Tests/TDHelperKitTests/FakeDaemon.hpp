#pragma once
// A scripted stand-in for the helper daemon on a socket in a temporary folder: each connection
// gets the next behaviour of the script (the last one repeats) and the requests are recorded.

#include "Support/TemporaryFolder.hpp"
#include "TDHelperKit/HelperWire.hpp"
#include "TDPlatform/SocketListener.hpp"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace td::testing {

struct FakeBehaviour {
    enum class Kind {
        refuse,        // close before the accepted message
        reply,         // accept, read the request, send `reply`
        interrupt,     // accept, read the request, close
        silent,        // accept the socket connection, never send anything
        silentRequest, // accept, read the request, never answer
    };
    Kind kind = Kind::reply;
    HelperWire::Message reply;
    /// Done with the request before the reply (or the close), after `delay`.
    std::function<void()> act{};
    std::chrono::milliseconds delay{0};
};

class FakeDaemon {
public:
    explicit FakeDaemon(std::vector<FakeBehaviour> script)
        : path_((folder_ / "helper.sock").path()), script_(script.begin(), script.end()),
          listener_(SocketListener::bind(path_, 0600)),
          thread_([this](const std::stop_token& stop) { serve(stop); }) {}

    ~FakeDaemon() {
        thread_.request_stop();
        thread_.join();
    }

    const std::string& path() const { return path_; }
    const TemporaryFolder& folder() const { return folder_; }

    std::size_t connections() const {
        const std::lock_guard guard(lock_);
        return connections_;
    }
    std::vector<HelperWire::Message> requests() const {
        const std::lock_guard guard(lock_);
        return requests_;
    }

private:
    FakeBehaviour next() {
        const std::lock_guard guard(lock_);
        ++connections_;
        FakeBehaviour behaviour = script_.front();
        if (script_.size() > 1) {
            script_.pop_front();
        }
        return behaviour;
    }

    void serve(const std::stop_token& stop) {
        std::vector<SocketConnection> held;
        while (auto connection = listener_.accept(stop)) {
            const FakeBehaviour behaviour = next();
            using Kind = FakeBehaviour::Kind;
            const auto deadline = SocketClock::now() + std::chrono::seconds(5);
            try {
                if (behaviour.kind == Kind::refuse) {
                    continue;
                }
                if (behaviour.kind == Kind::silent) {
                    held.push_back(std::move(*connection));
                    continue;
                }
                HelperWire::send(*connection, {std::string(HelperWire::acceptedText)}, deadline);
                auto request = HelperWire::receive(*connection, deadline, stop);
                {
                    const std::lock_guard guard(lock_);
                    requests_.push_back(std::move(request));
                }
                std::this_thread::sleep_for(behaviour.delay);
                if (behaviour.act) {
                    behaviour.act();
                }
                if (behaviour.kind == Kind::reply) {
                    HelperWire::send(*connection, behaviour.reply, deadline);
                } else if (behaviour.kind == Kind::silentRequest) {
                    held.push_back(std::move(*connection));
                }
            } catch (const std::exception&) {
                // the client went away: on to the next connection
            }
        }
    }

    TemporaryFolder folder_;
    std::string path_;
    mutable std::mutex lock_;
    std::deque<FakeBehaviour> script_;
    std::size_t connections_ = 0;
    std::vector<HelperWire::Message> requests_;
    SocketListener listener_;
    std::jthread thread_;
};

} // namespace td::testing
