#pragma once
// One connected Unix-domain stream socket. Every call takes a deadline and an optional stop
// token, so a peer that accepts and never answers cannot block its caller for ever.

#include "TDPlatform/SocketWait.hpp"
#include "TDPlatform/UniqueFd.hpp"

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

namespace td {

class SocketConnection {
public:
    /// Connects to the socket at `path`; throws `SocketError`.
    static SocketConnection connect(const std::string& path, SocketDeadline deadline,
                                    const std::stop_token& stop = {});

    /// Takes a connected socket (made non-blocking and close-on-exec here).
    explicit SocketConnection(UniqueFd socket);

    /// Sends all of `bytes`; throws `SocketError` (closed when the peer has gone).
    void send(std::string_view bytes, SocketDeadline deadline, const std::stop_token& stop = {});
    /// Receives exactly `count` bytes; throws `SocketError` (closed when the peer ends first).
    std::string receive(std::size_t count, SocketDeadline deadline, const std::stop_token& stop = {});

    /// Ends both directions; the peer sees the connection closed.
    void shutdown() noexcept;

    int fd() const noexcept { return socket_.get(); }

private:
    UniqueFd socket_;
};

} // namespace td

namespace td {

/// Whether `folder` is a real folder (not a link) that belongs to root and that neither its
/// group nor others may write: then only root can have put a socket there.
bool isRootOnlyFolder(const std::string& folder);

} // namespace td
