/*
 * Checks the raw strings of the update frequencies and the rule for when a download is due. The
 * rule takes the frequency, the last download and the present as plain arguments, so the table can
 * probe both sides of the daily and weekly thresholds against one fixed `now`.
 */
#include "TDApp/Updates/UpdateSchedule.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;

TEST(UpdateFrequency, RawValues) {
    EXPECT_EQ(allCases<UpdateFrequency>(),
              (std::array{UpdateFrequency::daily, UpdateFrequency::weekly, UpdateFrequency::manually}));
    EXPECT_EQ(rawValue(UpdateFrequency::weekly), "weekly");
    EXPECT_EQ(fromRawValue<UpdateFrequency>("manually"), UpdateFrequency::manually);
    // Raw values match case-sensitively, so "Daily" yields nothing, just like an unknown word.
    EXPECT_EQ(fromRawValue<UpdateFrequency>("Daily"), std::nullopt);
    EXPECT_EQ(fromRawValue<UpdateFrequency>("hourly"), std::nullopt);
}

TEST(UpdateSchedule, DueAtTheBoundaries) {
    const UpdateSchedule::Time now = sys_days(year(2026) / June / 1) + hours(12);
    const struct {
        UpdateFrequency frequency;
        std::optional<seconds> ago;
        bool due;
    } cases[] = {
        {UpdateFrequency::daily, seconds(86399), false},
        {UpdateFrequency::daily, seconds(86400), true},
        {UpdateFrequency::daily, std::nullopt, true},
        {UpdateFrequency::daily, seconds(-3600), false},
        {UpdateFrequency::weekly, seconds(604799), false},
        {UpdateFrequency::weekly, seconds(604800), true},
        {UpdateFrequency::weekly, seconds(86400), false},
        {UpdateFrequency::weekly, std::nullopt, true},
        {UpdateFrequency::manually, std::nullopt, false},
        {UpdateFrequency::manually, seconds(10 * 604800), false},
    };
    for (const auto& c : cases) {
        // A negative `ago` puts the last download after `now`: -3600 gives 13:00 against 12:00,
        // which is not due.
        const auto last = c.ago ? std::optional(now - *c.ago) : std::nullopt;
        EXPECT_EQ(UpdateSchedule::isDue(c.frequency, last, now), c.due)
            << rawValue(c.frequency) << " " << (c.ago ? std::to_string(c.ago->count()) : "never");
    }
}

} // namespace
} // namespace td
