#pragma once
// Waits until a descriptor is ready, a deadline passes or a stop token asks to stop: the one
// blocking point of the socket layer, so no socket call can hang past its deadline.

#include <chrono>
#include <stop_token>

namespace td {

using SocketClock = std::chrono::steady_clock;
using SocketDeadline = SocketClock::time_point;

enum class SocketReadiness { readable, writable };

/// Returns when `fd` is ready; throws `SocketError` (timedOut, cancelled or failed) otherwise.
void waitForSocket(int fd, SocketReadiness readiness, SocketDeadline deadline, const std::stop_token& stop);

/// Whether the token asks to stop; throws `SocketError(cancelled)` when it does.
void throwIfStopped(const std::stop_token& stop);

} // namespace td
