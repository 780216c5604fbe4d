#pragma once
// Locale-aware formatting of numbers and dates (ICU), and the names of the current locale and time zone.

#include <chrono>
#include <cstdint>
#include <string>

namespace td::formatting {

/// The current locale's identifier ("en_US", "de_DE", ...), from the environment.
std::string currentLocale();

/// An integer with the locale's digit grouping ("1,234" in en_US, "1.234" in de_DE).
std::string integer(std::int64_t value, const std::string& locale);

/// The locale's long date style without a time, in the given time zone (empty: the current one),
/// with the locale's calendar.
std::string longDate(std::chrono::system_clock::time_point date, const std::string& locale,
                     const std::string& timeZone = {});

} // namespace td::formatting
