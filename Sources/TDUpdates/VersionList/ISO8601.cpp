/*
 * Converts between a `Date` and its ISO 8601 text by fixed column positions. `parse` checks the
 * length and separators first, then reads each field with `digits`, whose -1 marks a bad field,
 * and takes the offset from `zoneOffset`. The calendar and range checks come last, before a `Date`
 * is built, and a refusal at any stage is an empty optional.
 */
#include "TDUpdates/VersionList/ISO8601.hpp"

#include <fmt/format.h>

namespace td::iso8601 {
namespace {

using namespace std::chrono;

/// The value of the `count` digits at `position`, or -1 when one of them is not a digit.
int digits(std::string_view text, std::size_t position, std::size_t count) {
    // There is no bounds check here: the callers compare the size of the text before they pass a
    // position.
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

/// The zone offset in seconds east of UTC of "Z", "+HH:MM" or "-HH:MM", or none.
std::optional<int> zoneOffset(std::string_view zone) {
    if (zone == "Z") {
        return 0;
    }
    // The size test comes first, so that the indexing and both `digits` calls stay inside the
    // text; "+0100" has five characters and is refused.
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') {
        return std::nullopt;
    }
    const int hours = digits(zone, 1, 2);
    const int minutes = digits(zone, 4, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
        return std::nullopt;
    }
    const int offset = hours * 3600 + minutes * 60;
    return zone[0] == '+' ? offset : -offset;
}

} // namespace

std::string text(Date date) {
    // `floor` rounds down also before 1970, where a cast would round towards zero and give a
    // second too late.
    const auto seconds = floor<std::chrono::seconds>(date);
    const auto day = floor<days>(seconds);
    const year_month_day ymd{day};
    const hh_mm_ss time{seconds - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<Date> parse(std::string_view text) {
    constexpr std::size_t dateTimeLength = 19; // YYYY-MM-DDTHH:MM:SS
    if (text.size() < dateTimeLength + 1 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const int yearValue = digits(text, 0, 4);
    const int monthValue = digits(text, 5, 2);
    const int dayValue = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    const auto offset = zoneOffset(text.substr(dateTimeLength));
    if (yearValue < 0 || monthValue < 0 || dayValue < 0 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || !offset) {
        return std::nullopt;
    }
    const year_month_day ymd{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                             day{static_cast<unsigned>(dayValue)}};
    // Catches what the digit checks let through: month 0 or 13, day 0, or 30 February.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    // Local time minus its offset is UTC: 00:30 at +01:00 is 1800 - 3600 = -1800 seconds, so 23:30
    // on the day before.
    const std::int64_t total = sys_days{ymd}.time_since_epoch().count() * std::int64_t{86400} + hour * 3600 +
                               minute * 60 + second - *offset;
    // Checked in whole seconds, because the conversion to the units of `Date` below could
    // overflow.
    constexpr std::int64_t limit = duration_cast<std::chrono::seconds>(Date::duration::max()).count() - 1;
    if (total > limit || total < -limit) {
        return std::nullopt;
    }
    return Date{duration_cast<Date::duration>(std::chrono::seconds{total})};
}

} // namespace td::iso8601
