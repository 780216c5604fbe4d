#pragma once
// Dates as ISO 8601 text, the form the version list uses: "2026-12-21T23:41:45Z", whole seconds in
// UTC. Reading also takes a numeric zone offset ("+01:00"); it takes no fractions of a second.

#include "TDUpdates/VersionList/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td::iso8601 {

/// The text of `date` to the second (any fraction is dropped, towards the past), in UTC with "Z".
std::string text(Date date);
/// The date of "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM", or none when the text
/// has another form, names no such day or time, or lies outside the dates a `Date` holds.
std::optional<Date> parse(std::string_view text);

} // namespace td::iso8601
