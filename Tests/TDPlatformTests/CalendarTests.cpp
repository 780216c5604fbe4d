/*
 * Checks how Calendar counts days and writes times, with the zone and sometimes the locale passed
 * in. The instants are offsets from one fixed UTC midnight, so the tests don't depend on the
 * current time. Each zone is chosen so that its local date or hour differs from the UTC one where
 * that matters.
 */
#include "TDPlatform/Calendar.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;

// 2026-03-10 00:00:00 UTC.
const Calendar::Time midnightUTC = sys_days(year(2026) / March / 10);

// The count compares local dates, not elapsed hours. In the New York row 04:30 UTC is 23:30 on 7
// March (UTC-5) and 03:59 UTC is 23:59 on 8 March (UTC-4): under 24 hours, yet one day.
TEST(Calendar, DaysCountCalendarDaysInTheCalendarsZone) {
    const struct {
        const char* zone;
        Calendar::Time from;
        Calendar::Time to;
        int days;
    } cases[] = {
        {"UTC", midnightUTC - minutes(1), midnightUTC + minutes(1), 1},
        {"UTC", midnightUTC + minutes(1), midnightUTC + hours(23), 0},
        {"UTC", midnightUTC + minutes(1), midnightUTC - minutes(1), -1},
        {"UTC", midnightUTC - days(13), midnightUTC, 13},
        // 23:59 and 00:01 in Berlin (UTC+1 in March) are 22:59 and 23:01 UTC.
        {"Europe/Berlin", midnightUTC - hours(1) - minutes(1), midnightUTC - hours(1) + minutes(1), 1},
        {"Europe/Berlin", midnightUTC - minutes(1), midnightUTC + minutes(1), 0},
        // Across the change to summer time in New York (8 March 2026): a 23-hour day still counts one.
        {"America/New_York", sys_days(year(2026) / March / 8) + hours(4) + minutes(30),
         sys_days(year(2026) / March / 9) + hours(3) + minutes(59), 1},
    };
    for (const auto& c : cases) {
        // The message gives both instants in UTC whatever zone the case uses.
        EXPECT_EQ(Calendar(c.zone).daysBetween(c.from, c.to), c.days)
            << c.zone << " " << Calendar("UTC").format(c.from, "yyyy-MM-dd HH:mm") << " to "
            << Calendar("UTC").format(c.to, "yyyy-MM-dd HH:mm");
    }
}

TEST(Calendar, FormatsPatternsInItsZoneAndLocale) {
    const Calendar::Time time = midnightUTC + hours(7) + minutes(5);
    EXPECT_EQ(Calendar("UTC").format(time, "H:mm"), "7:05");
    EXPECT_EQ(Calendar("Asia/Tokyo").format(time, "H:mm"), "16:05");
    EXPECT_EQ(Calendar("Pacific/Honolulu").format(time, "MMM d"), "Mar 9");
    // A pattern fixes the order of the fields, so the locale changes only the month's name; a
    // skeleton leaves the order to the locale and gives "10. März".
    EXPECT_EQ(Calendar("UTC", "de_DE").format(time, "MMM d"), "März 10");
    EXPECT_EQ(Calendar("UTC").format(time, "MMM d"), "Mar 10");
}

TEST(Calendar, FormatsSkeletonsAndShortTimesInTheLocalesOwnForm) {
    // In Tokyo (UTC+9) 15:05 UTC is already 00:05 on 11 March.
    const Calendar::Time time = midnightUTC + hours(15) + minutes(5);
    EXPECT_EQ(Calendar("UTC", "en_US").formatSkeleton(time, "MMMd"), "Mar 10");
    EXPECT_EQ(Calendar("UTC", "de_DE").formatSkeleton(time, "MMMd"), "10. März");
    EXPECT_EQ(Calendar("Asia/Tokyo", "en_US").formatSkeleton(time, "MMMd"), "Mar 11");
    // English puts a narrow no-break space before the day period.
    EXPECT_EQ(Calendar("UTC", "en_US").shortTime(time), "3:05\u202FPM");
    EXPECT_EQ(Calendar("UTC", "de_DE").shortTime(time), "15:05");
    EXPECT_EQ(Calendar("Asia/Tokyo", "de_DE").shortTime(time), "00:05");
}

} // namespace
} // namespace td
