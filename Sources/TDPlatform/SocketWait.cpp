/*
 * Blocks in poll until a descriptor is ready, time runs out or a stop is requested. A stop
 * callback writes to an eventfd polled beside the socket, so a request from another thread ends
 * the wait at once. Long waits are split into shorter polls, and the loop judges the real deadline
 * itself.
 */
#include "TDPlatform/SocketWait.hpp"

#include "TDPlatform/SocketError.hpp"
#include "TDPlatform/UniqueFd.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace td {
namespace {

int remainingMilliseconds(SocketDeadline deadline) {
    const auto left = deadline - SocketClock::now();
    if (left <= SocketClock::duration::zero()) {
        return 0;
    }
    // Rounding up matters: 0.4 ms left becomes 1, whereas 0 would make the caller spin until the
    // deadline. The cap keeps the value within int; 150 s left is waited as 60, 60 and 30.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return milliseconds > 60'000 ? 60'000 : static_cast<int>(milliseconds);
}

SocketError systemError(int errorNumber) {
    return SocketError(SocketFailure::failed, errorNumber, std::generic_category().message(errorNumber));
}

} // namespace

void throwIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) {
        throw SocketError(SocketFailure::cancelled, ECANCELED, "Cancelled");
    }
}

void waitForSocket(int fd, SocketReadiness readiness, SocketDeadline deadline, const std::stop_token& stop) {
    throwIfStopped(stop);
    // A stop request writes to an event descriptor that the poll watches beside the socket.
    UniqueFd wake;
    // Declared after wake, so it is destroyed first. Its destructor waits for a callback running
    // on another thread, so the write can't reach a closed descriptor.
    std::optional<std::stop_callback<std::function<void()>>> onStop;
    if (stop.stop_possible()) {
        wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (!wake) {
            throw systemError(errno);
        }
        const int wakeFd = wake.get();
        // If the stop came after the check above, the callback runs right here, and the poll finds
        // the event already pending.
        onStop.emplace(stop, std::function<void()>([wakeFd] {
                           const std::uint64_t one = 1;
                           [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
                       }));
    }
    const short events = readiness == SocketReadiness::readable ? POLLIN : POLLOUT;
    for (;;) {
        std::array<pollfd, 2> fds{pollfd{fd, events, 0}, pollfd{wake.get(), POLLIN, 0}};
        const int timeout = remainingMilliseconds(deadline);
        // Without a stoppable token, wake is empty and just the first entry is polled.
        const int ready = ::poll(fds.data(), wake ? 2 : 1, timeout);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw systemError(errno);
        }
        // Stop is tested first, so it wins over a socket that became ready at the same time.
        // Readiness in turn wins over an expired deadline, as poll with a timeout of 0 still
        // reports it.
        throwIfStopped(stop);
        if (ready > 0 && fds[0].revents != 0) {
            return; // readable, writable, hung up or failed: the next call tells which
        }
        if (SocketClock::now() >= deadline) {
            throw SocketError(SocketFailure::timedOut, ETIMEDOUT, "Timed out");
        }
    }
}

} // namespace td
