#pragma once
// A TCP server on 127.0.0.1 and a free port whose every connection is handled by a script of the
// test: for answers an HTTP server would never give (malformed, not HTTP, wrong lengths, stalled).
// It stops when the value goes away or, at the latest, when its lifetime ends; a stalled
// connection is released then too.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace td::testing {

class RawConnection {
public:
    /// Reads up to the blank line that ends a request head (or the end of input); the head read.
    virtual std::string readRequestHead() = 0;
    /// Sends all the bytes; false when the client has gone.
    virtual bool send(std::string_view bytes) = 0;
    /// Waits until the client closes the connection or the server stops, sending nothing.
    virtual void stall() = 0;

protected:
    ~RawConnection() = default;
};

class RawSocketServer {
public:
    using Script = std::function<void(RawConnection&)>;

    explicit RawSocketServer(Script script, std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~RawSocketServer();
    RawSocketServer(const RawSocketServer&) = delete;
    RawSocketServer& operator=(const RawSocketServer&) = delete;

    /// "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    std::string url(std::string_view pathAndQuery = "/") const;
    int port() const noexcept;
    /// Connections accepted so far.
    int connections() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace td::testing
