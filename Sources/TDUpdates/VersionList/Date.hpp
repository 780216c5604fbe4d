#pragma once
// A moment in time as the version list holds it: the system clock's time point (nanoseconds since
// 1970, roughly the years 1678 to 2262).

#include <chrono>

namespace td {

using Date = std::chrono::system_clock::time_point;

} // namespace td
