#pragma once
// Every user-facing text of the update area: day and time words of checks and downloads, source
// failures, the summary line, the notices about the version list, byte sizes and download
// progress. Pure functions; the current time and the calendar are always passed in.

#include "TDApp/Installers/DownloadFailure.hpp"
#include "TDApp/Updates/LatestRelease.hpp"
#include "TDPlatform/Calendar.hpp"
#include "TDUpdates/Finding/SourceError.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td::UpdateText {

using Time = Calendar::Time;

/// "today" (also for later days), "yesterday", "N days ago" up to 13 days, then the "MMM d" date.
std::string day(Time date, Time now, const Calendar& calendar);
/// "today at H:mm", "yesterday at H:mm", or "on MMM d at H:mm".
std::string checked(Time date, Time now, const Calendar& calendar);
/// Where a release comes from ("Vendor site", "Claude search", "Set by hand"), " · " and its day.
std::string source(const LatestRelease& release, Time now, const Calendar& calendar);
/// "Last known: <version>, <day>".
std::string lastKnown(const LatestRelease& release, Time now, const Calendar& calendar);
/// Why a source failed, for the user.
std::string failure(const SourceError& error);
/// "N updates from M brands and K app updates." and its shorter forms; "No updates." for none.
std::string summary(std::int64_t pluginUpdates, std::int64_t brands, std::int64_t appUpdates);
/// The notice above the updates: the download problem when the last download failed, the list's
/// age when it is more than two days old, else none.
std::optional<std::string> feedNotice(bool failed, std::optional<Time> generatedAt, Time now,
                                      const Calendar& calendar);
/// Why the version list is not current, naming the day of the last good list when there is one.
std::string feedProblem(std::optional<Time> lastGood, Time now, const Calendar& calendar);
/// A byte count in the file style: decimal units ("Zero KB", "1 byte", "999 bytes", "12 KB",
/// "18.3 MB", "1.25 GB"), whole kilobytes, megabytes to one decimal and larger units to two, half
/// rounded up, trailing zeros dropped, a negative count with a leading "-".
std::string size(std::int64_t bytes);
/// "Downloading 4 MB", or "Downloading 4 MB of 18 MB" when the total is known.
std::string downloading(std::int64_t received, std::optional<std::int64_t> total);

/// Why an installer download failed, naming `vendor` for a wrong signing team, followed by what
/// became of a rejected file.
std::string downloadFailure(const DownloadFailure& failure, const std::string& vendor);

} // namespace td::UpdateText
