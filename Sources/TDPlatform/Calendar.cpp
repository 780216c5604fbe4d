/*
 * Turns instants into ICU's millisecond dates and uses ICU to count local days or write text. Each
 * call builds its own ICU calendar or formatter from the stored zone and locale names, so calls
 * share no ICU object. The formatting methods all end in one helper that sets the zone and
 * converts the result to UTF-8. ICU failures surface as 0 or an empty string, not as exceptions.
 */
#include "TDPlatform/Calendar.hpp"

#include <memory>
#include <optional>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace td {
namespace {

// The cast truncates toward zero: 1.5 ms after the epoch becomes 1, and 1.5 ms before it becomes
// -1.
UDate icuDate(Calendar::Time time) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return static_cast<UDate>(milliseconds.count());
}

// The caller owns the returned zone; both callers pass it straight to an ICU call that adopts it.
icu::TimeZone* zone(const std::string& identifier) {
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier));
}

icu::Locale formattingLocale(const std::optional<std::string>& name) {
    return icu::Locale(name ? name->c_str() : "en_US_POSIX");
}

icu::UnicodeString icuText(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

/// `date` written by `formatter` in the zone; empty without a formatter.
std::string formatted(icu::DateFormat* formatter, const std::string& timeZone, Calendar::Time date) {
    if (formatter == nullptr) {
        return {};
    }
    // The formatter deletes the adopted zone, so it must not be freed here.
    formatter->adoptTimeZone(zone(timeZone));
    icu::UnicodeString text;
    formatter->format(icuDate(date), text);
    return utf8(text);
}

/// The local day number of `time` in the zone: the Julian day of its calendar date.
std::optional<int32_t> localDay(icu::Calendar& calendar, Calendar::Time time) {
    // ICU calls do nothing once `status` holds a failure, so one check after both steps is enough.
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
    // Day numbers change at local midnight, so elapsed hours don't matter: 23:30 to 00:30 gives 1,
    // 00:10 to 23:50 on one date gives 0, and a 23-hour day still counts as one.
    return *second - *first;
}

std::string Calendar::format(Time date, std::string_view pattern) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icuText(pattern), formattingLocale(locale_), status);
    if (U_FAILURE(status)) {
        return {};
    }
    return formatted(&formatter, timeZone_, date);
}

std::string Calendar::formatSkeleton(Time date, std::string_view skeleton) const {
    const icu::Locale locale = formattingLocale(locale_);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) {
        return {};
    }
    // The generator orders the fields for the locale, so "MMMd" becomes "MMM d" in English;
    // `format` then applies that pattern with the same locale.
    const icu::UnicodeString pattern = generator->getBestPattern(icuText(skeleton), status);
    if (U_FAILURE(status)) {
        return {};
    }
    return format(date, utf8(pattern));
}

std::string Calendar::shortTime(Time date) const {
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, formattingLocale(locale_)));
    // A null formatter needs no check here, as `formatted` returns an empty string for it.
    return formatted(formatter.get(), timeZone_, date);
}

} // namespace td
