#pragma once
// A calendar as the update texts need one: a time zone and an optional locale, counting calendar
// days between two instants and formatting an instant with a fixed pattern (ICU).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace td {

class Calendar {
public:
    using Time = std::chrono::system_clock::time_point;

    /// `timeZone` is an identifier such as "Europe/Berlin"; an unknown one reads as GMT.
    /// Without a locale, texts are formatted with "en_US_POSIX".
    explicit Calendar(std::string timeZone, std::optional<std::string> locale = std::nullopt);
    /// The process's current time zone and locale.
    static Calendar current();

    const std::string& timeZone() const noexcept { return timeZone_; }
    const std::optional<std::string>& locale() const noexcept { return locale_; }

    /// Whole calendar days from the start of `from`'s day to the start of `to`'s day in this
    /// calendar's time zone; negative when `from` lies on a later day; 0 when it cannot tell.
    int daysBetween(Time from, Time to) const;

    /// `date` in an ICU date pattern ("H:mm", "MMM d", ...) with the calendar's locale and time zone.
    std::string format(Time date, std::string_view pattern) const;
    /// `date` in the locale's own order of the fields an ICU skeleton names ("MMMd" gives "Mar 5"
    /// in English, "5. März" in German).
    std::string formatSkeleton(Time date, std::string_view skeleton) const;
    /// The time of `date` in the locale's short time style, without a date ("3:05 PM", "15:05").
    std::string shortTime(Time date) const;

    friend bool operator==(const Calendar&, const Calendar&) = default;

private:
    std::string timeZone_;
    std::optional<std::string> locale_;
};

} // namespace td
