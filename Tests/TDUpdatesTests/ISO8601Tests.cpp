/*
 * Pins the one date form the list uses, whole seconds with a zone, in both directions: writing
 * gives UTC with a "Z", and reading also takes offsets of hours and minutes but refuses other
 * spellings.
 */
#include "TDUpdates/VersionList/ISO8601.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;

// Builds the expected dates from calendar arithmetic, apart from the code under test. The parts
// are not checked, so they have to name a real day.
Date at(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

// Fractions are cut towards the past, not towards zero. Half a second before 1970 has to give
// 23:59:59 of the day before; cutting towards zero would give midnight.
TEST(ISO8601, WritesWholeSecondsInUTC) {
    EXPECT_EQ(iso8601::text(at(2026, 12, 21, 23, 41, 5)), "2026-12-21T23:41:05Z");
    EXPECT_EQ(iso8601::text(at(2026, 12, 21, 23, 41, 5) + milliseconds{999}), "2026-12-21T23:41:05Z");
    EXPECT_EQ(iso8601::text(at(1969, 12, 31, 23, 59, 59) + milliseconds{500}), "1969-12-31T23:59:59Z");
    EXPECT_EQ(iso8601::text(Date{}), "1970-01-01T00:00:00Z");
}

// An offset is subtracted to get UTC: 01:11:05 at +01:30 is 23:41:05 on the previous day, and
// 20:41:05 at -03:00 is the same moment.
TEST(ISO8601, ReadsUTCAndZoneOffsets) {
    const std::pair<std::string_view, Date> cases[] = {
        {"2026-12-21T23:41:05Z", at(2026, 12, 21, 23, 41, 5)},
        {"2026-12-22T01:11:05+01:30", at(2026, 12, 21, 23, 41, 5)},
        {"2026-12-21T20:41:05-03:00", at(2026, 12, 21, 23, 41, 5)},
        {"2024-02-29T00:00:00Z", at(2024, 2, 29, 0, 0, 0)},
        {"1901-01-01T00:00:00Z", at(1901, 1, 1, 0, 0, 0)},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(iso8601::parse(text), date) << text;
    }
}

TEST(ISO8601, RejectsOtherForms) {
    const std::string_view texts[] = {
        "",
        "2026-12-21",
        "2026-12-21T23:41:05",      // no zone
        "2026-12-21T23:41:05.250Z", // fraction
        "2026-12-21 23:41:05Z",     // space for T
        "2026-12-21t23:41:05z",     // lower case
        "2026-12-21T23:41:05+0100", // offset without colon
        "2026-12-21T23:41:05+01",   // offset without minutes
        "2026-12-21T23:41:05Z ",    // trailing space
        "2026-13-01T00:00:00Z",     // month 13
        "2025-02-29T00:00:00Z",     // no such day
        "2026-12-21T24:00:00Z",     // hour 24
        "2026-12-21T23:60:00Z",     // minute 60
        "2026-12-21T23:59:60Z",     // leap second
        "+2026-12-21T23:41:05Z",
        "2026-1a-21T23:41:05Z",
        "9999-12-31T23:59:59Z", // beyond the clock
        "0001-01-01T00:00:00Z", // before the clock
    };
    // A refused text gives an empty result and no exception, also for dates that are well formed
    // but outside the clock's range.
    for (const auto text : texts) {
        EXPECT_FALSE(iso8601::parse(text)) << '"' << text << '"';
    }
}

} // namespace
} // namespace td
