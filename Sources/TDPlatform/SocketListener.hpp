#pragma once
// A listening Unix-domain stream socket: taken over from the service manager's socket
// activation, or bound by the program itself in a folder that only its own user may write.

#include "TDPlatform/SocketConnection.hpp"
#include "TDPlatform/UniqueFd.hpp"

#include <optional>
#include <stop_token>
#include <string>

namespace td {

class SocketListener {
public:
    /// The socket that the service manager passed (LISTEN_PID is this process, LISTEN_FDS at
    /// least 1: descriptor 3). None when the process was not started that way. Throws
    /// `SocketError` when the passed descriptor is not a listening stream socket.
    static std::optional<SocketListener> fromActivation();

    /// Binds and listens at `path` with the access `mode` (for example 0666). The folder must
    /// belong to this process's user and be writable by no one else; a socket left at `path`
    /// by an earlier run is replaced, anything else there is an error. Throws `SocketError`.
    static SocketListener bind(const std::string& path, unsigned mode);

    /// Takes a listening socket.
    explicit SocketListener(UniqueFd socket);

    /// The next connection; none once `stop` asks to stop. Throws `SocketError` on a failure
    /// of the listening socket itself.
    std::optional<SocketConnection> accept(const std::stop_token& stop);

    int fd() const noexcept { return socket_.get(); }

private:
    UniqueFd socket_;
};

} // namespace td
