/*
 * Formats whole numbers and dates for a locale through ICU and returns UTF-8. Each call builds its
 * own formatter, so no formatter state is shared, but currentLocale and an empty time zone rely on
 * ICU's process-wide defaults. If no formatter can be made, a number falls back to plain digits
 * and a date to an empty text.
 */
#include "TDPlatform/Formatting.hpp"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace td::formatting {
namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string currentLocale() {
    return icu::Locale::getDefault().getName();
}

std::string integer(std::int64_t value, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status) || !format) {
        return std::to_string(value);
    }
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(value), text);
    return utf8(text);
}

std::string longDate(std::chrono::system_clock::time_point date, const std::string& locale,
                     const std::string& timeZone) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kLong, icu::Locale(locale.c_str())));
    if (!format) {
        return {};
    }
    if (!timeZone.empty()) {
        // The formatter takes ownership of the new zone, so it must not be deleted here. An empty
        // name skips this and keeps ICU's default zone.
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    }
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch());
    icu::UnicodeString text;
    // UDate is a count of milliseconds since 1970 held in a double: 1.5 s after the epoch is 1500.
    format->format(static_cast<UDate>(milliseconds.count()), text);
    return utf8(text);
}

} // namespace td::formatting
