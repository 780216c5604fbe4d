/*
 * Counts days between moments and formats dates in a named time zone through ICU. `daysBetween`
 * and `format` create their ICU objects anew on each call from the stored names, so calls share no
 * ICU state. When creating those objects fails, they return 0 or an empty text.
 */
#include "TDPlatform/Calendar.hpp"

#include <memory>
#include <optional>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace td {
namespace {

UDate icuDate(Calendar::Time time) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return static_cast<UDate>(milliseconds.count());
}

// Returns a new object that the receiver must own; both callers pass it to an ICU call that adopts
// it. ICU answers an unknown identifier with a zone that behaves as GMT, not with null.
icu::TimeZone* zone(const std::string& identifier) {
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier));
}

icu::Locale formattingLocale(const std::optional<std::string>& name) {
    return icu::Locale(name ? name->c_str() : "en_US_POSIX");
}

/// The local day number of `time` in the zone: the Julian day of its calendar date.
std::optional<int32_t> localDay(icu::Calendar& calendar, Calendar::Time time) {
    // ICU calls do nothing once `status` holds a failure, so one check after both is enough.
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(icuDate(time), status);
    const int32_t day = calendar.get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return day;
}

} // namespace

Calendar::Calendar(std::string timeZone, std::optional<std::string> locale)
    : timeZone_(std::move(timeZone)), locale_(std::move(locale)) {}

Calendar Calendar::current() {
    const std::unique_ptr<icu::TimeZone> defaultZone(icu::TimeZone::createDefault());
    icu::UnicodeString identifier;
    std::string text;
    defaultZone->getID(identifier).toUTF8String(text);
    return Calendar(text, std::string(icu::Locale::getDefault().getName()));
}

int Calendar::daysBetween(Time from, Time to) const {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(zone(timeZone_), icu::Locale("en_US_POSIX"), status));
    if (U_FAILURE(status) || !calendar) {
        return 0;
    }
    const auto first = localDay(*calendar, from);
    const auto second = localDay(*calendar, to);
    if (!first || !second) {
        return 0;
    }
    // The difference of calendar dates, not of elapsed hours: 23:50 to 00:10 the next day is 1,
    // 00:10 to 23:50 the same day is 0, and an earlier `to` gives a negative number. A 23- or
    // 25-hour day at a clock change still counts as one.
    return *second - *first;
}

std::string Calendar::format(Time date, std::string_view pattern) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        formattingLocale(locale_), status);
    if (U_FAILURE(status)) {
        return {};
    }
    // Must precede `format`, or the text would be in the process's default zone.
    formatter.adoptTimeZone(zone(timeZone_));
    icu::UnicodeString text;
    formatter.format(icuDate(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace td
