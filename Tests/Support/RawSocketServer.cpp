/*
 * Accepts plain TCP connections on the loopback address and hands each to a test's script, which
 * reads and writes raw bytes on a thread of its own. One acceptor thread polls the listening
 * socket together with a stop pipe, and connections poll the same pipe while they wait to read. A
 * single byte written to that pipe, by the destructor or by the acceptor at its deadline, ends all
 * these waits. Nobody reads the byte, so stopping is permanent.
 */
#include "Support/RawSocketServer.hpp"

#include "TDPlatform/UniqueFd.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace td::testing {

namespace {

using Clock = std::chrono::steady_clock;

/// One accepted connection; every wait also ends when the server's stop pipe becomes readable.
class Connection final : public RawConnection {
public:
    // Takes over the socket but only borrows `stopFd`, which belongs to the server's state.
    Connection(UniqueFd socket, int stopFd) : socket_(std::move(socket)), stopFd_(stopFd) {}

    std::string readRequestHead() override {
        std::string head;
        char buffer[4096];
        // Searches all of the text each time because the blank line may be split between reads,
        // for instance "\r\n\r" and then "\n". The result may hold body bytes after the head, or
        // an unfinished head if the client closes or the server stops.
        while (head.find("\r\n\r\n") == std::string::npos && waitReadable()) {
            const ssize_t count = ::recv(socket_.get(), buffer, sizeof buffer, 0);
            if (count <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(count));
        }
        return head;
    }

    bool send(std::string_view bytes) override {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // would end the test process. A short count is normal: if 4 of 10 bytes are taken, the
            // loop goes on with the other 6.
            const ssize_t count = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }

    // Discards whatever the client sends and never answers. Reading is how it notices that the
    // client has hung up.
    void stall() override {
        char buffer[4096];
        while (waitReadable()) {
            if (::recv(socket_.get(), buffer, sizeof buffer, 0) <= 0) {
                return;
            }
        }
    }

private:
    /// Whether the socket became readable before the server stopped.
    bool waitReadable() {
        pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
        while (true) {
            const int ready = ::poll(fds, 2, -1);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            // A stop wins over waiting data. Any event on the socket counts, including hang-up and
            // error, so that the following recv reports the end.
            return ready > 0 && (fds[1].revents & POLLIN) == 0 && fds[0].revents != 0;
        }
    }

    UniqueFd socket_;
    int stopFd_;
};

} // namespace

// `accepted` is atomic because the test reads it while the acceptor counts; `handlers` is guarded
// by `mutex`.
struct RawSocketServer::State {
    Script script;
    Clock::time_point deadline;
    UniqueFd listener;
    UniqueFd stopRead;
    UniqueFd stopWrite;
    int port = 0;
    std::atomic<int> accepted{0};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> handlers;

    void acceptLoop() {
        while (true) {
            pollfd fds[2] = {{listener.get(), POLLIN, 0}, {stopRead.get(), POLLIN, 0}};
            // Worked out anew on each pass, so connections do not extend the lifetime. The cast
            // truncates: with 0.4 ms left it gives 0 and the loop ends.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                break;
            }
            const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0 || (fds[1].revents & POLLIN) != 0) {
                break;
            }
            UniqueFd socket(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!socket) {
                continue;
            }
            ++accepted;
            const std::lock_guard lock(mutex);
            // The descriptor travels as a plain number and the `Connection` on the new thread
            // takes ownership of it again. Scripts of several connections run at the same time on
            // one shared `script`, so what it captures must allow that.
            handlers.emplace_back([this, fd = socket.release()] {
                Connection connection(UniqueFd(fd), stopRead.get());
                script(connection);
            });
        }
        // Reached at the deadline too, where it releases scripts still waiting to read.
        stop();
    }

    void stop() {
        const char byte = 0;
        // The pipe stays readable from here on, so every wait ends.
        static_cast<void>(::write(stopWrite.get(), &byte, 1));
    }
};

RawSocketServer::RawSocketServer(Script script, std::chrono::seconds lifetime)
    : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.script = std::move(script);
    state.deadline = Clock::now() + lifetime;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("raw socket server: no pipe");
    }
    state.stopRead.reset(pipeFds[0]);
    state.stopWrite.reset(pipeFds[1]);
    state.listener.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so bind picks a free one and getsockname reads it back. Once listen
    // succeeds clients can connect, even before the acceptor thread polls.
    if (!state.listener || ::bind(state.listener.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(state.listener.get(), 16) != 0 ||
        ::getsockname(state.listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("raw socket server: no port");
    }
    // The port is in network byte order: 8080 is stored as the bytes 1F 90, which a little-endian
    // machine would read as 36895 without ntohs.
    state.port = ntohs(address.sin_port);
    state.acceptor = std::thread([&state] { state.acceptLoop(); });
}

// The acceptor is joined before the handlers because it is the one that adds to them; after that
// the list no longer grows.
RawSocketServer::~RawSocketServer() {
    state_->stop();
    state_->acceptor.join();
    const std::lock_guard lock(state_->mutex);
    for (auto& handler : state_->handlers) {
        handler.join();
    }
}

std::string RawSocketServer::url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + std::string(pathAndQuery);
}

int RawSocketServer::port() const noexcept {
    return state_->port;
}

// Counts a connection as soon as it is accepted, before its script has run.
int RawSocketServer::connections() const noexcept {
    return state_->accepted.load();
}

} // namespace td::testing
