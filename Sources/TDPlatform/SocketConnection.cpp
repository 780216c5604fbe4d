/*
 * Carries bytes over a non-blocking Unix stream socket while the caller sees blocking calls.
 * Sending and receiving try the system call first and go to waitForSocket when it answers EAGAIN,
 * then try again. Failures leave as SocketError, with a peer that has gone kept apart from other
 * system errors. A separate check at the end tells whether a folder is under root's sole control.
 */
#include "TDPlatform/SocketConnection.hpp"

#include "TDPlatform/SocketError.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>

namespace td {
namespace {

SocketError systemError(int errorNumber) {
    return SocketError(SocketFailure::failed, errorNumber, std::generic_category().message(errorNumber));
}

// Reads the status flags first so that adding O_NONBLOCK keeps the others. Without non-blocking
// mode, send and recv would block in the kernel, where neither the deadline nor the stop token is
// seen.
void makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) {
        throw systemError(errno);
    }
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The size test leaves room for the terminating zero that the zeroed structure supplies. An
    // embedded zero byte is refused because the system would take the path as ending there.
    if (path.empty() || path.size() >= sizeof address.sun_path || path.find('\0') != std::string::npos) {
        throw systemError(ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

} // namespace

SocketConnection SocketConnection::connect(const std::string& path, SocketDeadline deadline,
                                           const std::stop_token& stop) {
    const sockaddr_un address = addressOf(path);
    for (;;) {
        throwIfStopped(stop);
        // A new socket is made for each attempt, and the previous one goes out of scope with its
        // loop pass.
        UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!socket) {
            throw systemError(errno);
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return SocketConnection(std::move(socket));
        }
        // A full backlog answers EAGAIN on a non-blocking Unix socket: try again until the deadline.
        if (errno != EAGAIN) {
            throw systemError(errno);
        }
        // Tested after an attempt, so even a deadline that has already passed allows one try.
        if (SocketClock::now() >= deadline) {
            throw SocketError(SocketFailure::timedOut, ETIMEDOUT, "Timed out");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SocketConnection::SocketConnection(UniqueFd socket) : socket_(std::move(socket)) {
    makeNonBlocking(socket_.get());
}

void SocketConnection::send(std::string_view bytes, SocketDeadline deadline, const std::stop_token& stop) {
    while (!bytes.empty()) {
        throwIfStopped(stop);
        // MSG_NOSIGNAL makes a vanished peer show up as EPIPE instead of a SIGPIPE, which would by
        // default end the process.
        const auto sent = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            // The kernel may take part of the data: if 4 of 10 bytes are sent, the loop goes on
            // with the remaining 6.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EPIPE || errno == ECONNRESET) {
            throw SocketError(SocketFailure::closed, errno, "Connection closed");
        }
        if (errno != EAGAIN) {
            throw systemError(errno);
        }
        waitForSocket(socket_.get(), SocketReadiness::writable, deadline, stop);
    }
}

// Bytes already read are lost when this throws part way, so the stream can't be picked up again at
// the start of the same message. A count of 0 returns an empty string without touching the socket.
std::string SocketConnection::receive(std::size_t count, SocketDeadline deadline,
                                      const std::stop_token& stop) {
    std::string bytes(count, '\0');
    std::size_t received = 0;
    while (received < count) {
        throwIfStopped(stop);
        const auto got = ::recv(socket_.get(), bytes.data() + received, count - received, 0);
        if (got > 0) {
            received += static_cast<std::size_t>(got);
            continue;
        }
        // A result of 0 is the peer's orderly end; errno has meaning just for a negative result,
        // hence the order of the two tests.
        if (got == 0 || errno == ECONNRESET) {
            throw SocketError(SocketFailure::closed, 0, "Connection closed");
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            throw systemError(errno);
        }
        waitForSocket(socket_.get(), SocketReadiness::readable, deadline, stop);
    }
    return bytes;
}

// The descriptor stays open, so its number can't be reused while another thread still waits on it;
// that wait wakes up.
void SocketConnection::shutdown() noexcept {
    ::shutdown(socket_.get(), SHUT_RDWR);
}

} // namespace td

namespace td {

bool isRootOnlyFolder(const std::string& folder) {
    // lstat doesn't follow a link, so a link to a root folder fails the folder test. Mode 0755
    // passes, 0775 fails, and a path that can't be examined counts as false.
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == 0 &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace td
