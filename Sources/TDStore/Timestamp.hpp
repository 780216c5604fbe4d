#pragma once
// Moments as the library database stores them: seconds since 1970-01-01 00:00:00 UTC in a double,
// so that a time read back equals the one written.

#include <chrono>

namespace td {

using Timestamp = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;

constexpr double secondsSince1970(Timestamp moment) noexcept {
    return moment.time_since_epoch().count();
}

constexpr Timestamp timestampFromSeconds(double seconds) noexcept {
    return Timestamp(std::chrono::duration<double>(seconds));
}

} // namespace td
