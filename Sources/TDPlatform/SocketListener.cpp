/*
 * Obtains a listening Unix stream socket in one of two ways and hands out its connections.
 * Activation takes over an inherited descriptor after checking it; binding checks the folder,
 * clears an old socket, then creates and opens a new one. Both end in the constructor, which makes
 * the socket non-blocking. The accept loop depends on that: it takes what is pending and waits in
 * waitForSocket when nothing is.
 */
#include "TDPlatform/SocketListener.hpp"

#include "TDPlatform/SocketError.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace td {
namespace {

// Passed descriptors start right after standard input, output and error, by the socket activation
// protocol.
constexpr int firstActivatedDescriptor = 3;

SocketError systemError(int errorNumber, const std::string& what) {
    return SocketError(SocketFailure::failed, errorNumber,
                       what + ": " + std::generic_category().message(errorNumber));
}

// The whole text must be a number: "12" gives 12, while "12x", an empty value, a leading space and
// a number too large for long give none.
std::optional<long> environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string_view view(text);
    long value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size()) {
        return std::nullopt;
    }
    return value;
}

void requireListeningStreamSocket(int fd) {
    struct stat status {};
    int listening = 0;
    int type = 0;
    socklen_t size = sizeof listening;
    socklen_t typeSize = sizeof type;
    // The tests run from left to right: the descriptor must exist and be a socket before its
    // options are asked for. SO_ACCEPTCONN is non-zero once listen has been called, which rules
    // out a connected socket.
    if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode) ||
        ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening == 0 ||
        ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) {
        throw SocketError(SocketFailure::failed, EBADF, "The passed descriptor is not a listening socket");
    }
}

// "/run/x/y.sock" gives "/run/x", and "/y.sock" gives "/" rather than an empty string. The "."
// case does not arise from bind, which accepts absolute paths alone.
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void requirePrivateFolder(const std::string& folder) {
    struct stat status {};
    // lstat makes a link fail the folder test below, even if it points to a suitable folder.
    if (::lstat(folder.c_str(), &status) != 0) {
        throw systemError(errno, folder);
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        throw SocketError(
            SocketFailure::failed, EPERM,
            folder + ": the socket's folder must belong to this user and be writable by no one else");
    }
}

void removeStaleSocket(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // Nothing at the path is the normal case of a first start.
        if (errno == ENOENT) {
            return;
        }
        throw systemError(errno, path);
    }
    // Guards against deleting an ordinary file, folder or link because of a wrong path.
    if (!S_ISSOCK(status.st_mode)) {
        throw SocketError(SocketFailure::failed, EEXIST, path + ": something other than a socket is there");
    }
    if (::unlink(path.c_str()) != 0) {
        throw systemError(errno, path);
    }
}

} // namespace

std::optional<SocketListener> SocketListener::fromActivation() {
    const auto pid = environmentNumber("LISTEN_PID");
    const auto count = environmentNumber("LISTEN_FDS");
    // A process may inherit these variables from a parent they were meant for; the process number
    // tells the two apart. In that case they stay in the environment untouched.
    if (!pid || !count || *pid != static_cast<long>(::getpid()) || *count < 1) {
        return std::nullopt;
    }
    // The variables are meant for this process only, not for anything it might start.
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    // Since the variables are gone by now, a second call returns none, even after this check has
    // thrown.
    requireListeningStreamSocket(firstActivatedDescriptor);
    // The descriptor was inherited across exec, so it lacks the close-on-exec flag and would
    // otherwise leak into child programs.
    if (::fcntl(firstActivatedDescriptor, F_SETFD, FD_CLOEXEC) < 0) {
        throw systemError(errno, "LISTEN_FDS");
    }
    return SocketListener(UniqueFd(firstActivatedDescriptor));
}

SocketListener SocketListener::bind(const std::string& path, unsigned mode) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves at least one zero byte after the path in the zeroed address.
    if (path.empty() || path.front() != '/' || path.size() >= sizeof address.sun_path) {
        throw SocketError(SocketFailure::failed, ENAMETOOLONG, path + ": not a usable socket path");
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    // The folder is checked before anything in it is removed. With no other ordinary user able to
    // write there, the entry can't be swapped between the look and the unlink in
    // removeStaleSocket.
    requirePrivateFolder(parentOf(path));
    removeStaleSocket(path);
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) {
        throw systemError(errno, "socket");
    }
    // This creates the file and fails with EADDRINUSE if the path exists, which is why the old
    // socket had to go first.
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw systemError(errno, path);
    }
    // bind gives the file permissions shaped by the umask, so chmod sets the exact mode. It comes
    // before listen, so no client can connect until the mode is in place.
    if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        throw systemError(errno, path);
    }
    return SocketListener(std::move(socket));
}

// A blocking listener could hang in accept4 if a pending connection vanished after the poll
// reported it, and a stop request would then go unnoticed.
SocketListener::SocketListener(UniqueFd socket) : socket_(std::move(socket)) {
    const int flags = ::fcntl(socket_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(socket_.get(), F_SETFL, flags | O_NONBLOCK) < 0) {
        throw systemError(errno, "listener");
    }
}

std::optional<SocketConnection> SocketListener::accept(const std::stop_token& stop) {
    for (;;) {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        const int fd = ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            return SocketConnection(UniqueFd(fd));
        }
        // "break" leaves the switch and goes on to the wait below; "continue" restarts the loop
        // and tries accept4 again. EINTR, ECONNABORTED and EPROTO concern one attempt, not the
        // listener.
        switch (errno) {
        case EAGAIN:
            break;
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // Out of resources for now: let running connections finish, then try again.
            ::usleep(50'000);
            continue;
        default:
            throw systemError(errno, "accept");
        }
        // The hour is no limit for the caller: a timeout is swallowed and the loop starts over. A
        // stop request becomes an empty result here, as at the top of the loop.
        try {
            waitForSocket(socket_.get(), SocketReadiness::readable,
                          SocketClock::now() + std::chrono::hours(1), stop);
        } catch (const SocketError& error) {
            if (error.failure() != SocketFailure::timedOut) {
                if (error.failure() == SocketFailure::cancelled) {
                    return std::nullopt;
                }
                throw;
            }
        }
    }
}

} // namespace td
