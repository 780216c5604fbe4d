#pragma once
// When the version list is due for download, from the frequency and the last download.

#include "TDApp/Updates/UpdateFrequency.hpp"

#include <chrono>
#include <optional>

namespace td::UpdateSchedule {

using Time = std::chrono::system_clock::time_point;

/// Never due when set to manually; always due without a last download; otherwise due once a
/// full day (daily) or week (weekly) has passed since the last download, the boundary included.
bool isDue(UpdateFrequency frequency, std::optional<Time> lastDownload, Time now);

} // namespace td::UpdateSchedule
