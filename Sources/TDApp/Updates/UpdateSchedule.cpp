/*
 * Measures the time since the last download against a fixed interval. A last download later than
 * now gives a negative difference, so nothing is due yet.
 */
#include "TDApp/Updates/UpdateSchedule.hpp"

namespace td::UpdateSchedule {

bool isDue(UpdateFrequency frequency, std::optional<Time> lastDownload, Time now) {
    if (frequency == UpdateFrequency::manually) {
        return false;
    }
    if (!lastDownload) {
        return true;
    }
    const auto interval =
        frequency == UpdateFrequency::daily ? std::chrono::seconds(86400) : std::chrono::seconds(604800);
    return now - *lastDownload >= interval;
}

} // namespace td::UpdateSchedule
