/*
 * Turns dates, releases, errors and byte counts into the texts shown for updates. The public
 * functions pick a sentence and mostly fill it through localized::text, taking relative dates from
 * day and amounts from size, so both read alike across messages. feedNotice hands a failed
 * download on to feedProblem, and downloadFailure joins a reason to a note on what became of the
 * file. Sizes are computed in whole numbers: unsignedSize chooses the unit, scaledValue rounds and
 * decimalText places the point. The current time and the calendar come from the caller.
 */
#include "TDApp/Updates/UpdateText.hpp"

#include "TDApp/Environment/Localized.hpp"

#include <array>
#include <string_view>

namespace td::UpdateText {
namespace {

constexpr std::string_view timePattern = "H:mm";
constexpr std::string_view datePattern = "MMM d";

// Adds a plain "s" for any count but 1, so the noun must form its plural that way; 0 gives "0
// updates".
std::string counted(std::int64_t n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The bytes in one unit and the largest number of decimals shown for it.
struct ByteUnit {
    std::string_view name;
    std::int64_t bytes;
    int decimals;
};

// Ascending, because unsignedSize stops at the first unit that fits. Each byte count must be
// divisible by ten to the power of its decimals, or the step in scaledValue would be inexact.
constexpr std::array<ByteUnit, 6> units{{
    {"KB", 1'000, 0},
    {"MB", 1'000'000, 1},
    {"GB", 1'000'000'000, 2},
    {"TB", 1'000'000'000'000, 2},
    {"PB", 1'000'000'000'000'000, 2},
    {"EB", 1'000'000'000'000'000'000, 2},
}};

// Holds up to an exponent of 18; the next power exceeds a signed 64-bit value.
constexpr std::int64_t powerOfTen(int exponent) {
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

/// `bytes` in `unit`, scaled by 10^decimals and rounded half up, without overflow.
std::uint64_t scaledValue(std::uint64_t bytes, const ByteUnit& unit) {
    // One step is the worth of the last shown digit, 100,000 bytes for MB. 1,250,000 bytes give 12
    // whole steps and 50,000 left over, exactly half a step, so the result is 13 and reads 1.3 MB.
    const auto step = static_cast<std::uint64_t>(unit.bytes / powerOfTen(unit.decimals));
    const std::uint64_t whole = bytes / step;
    // Testing the remainder avoids adding half a step to bytes, which could wrap near the 64-bit
    // limit.
    return bytes % step >= step - step / 2 ? whole + 1 : whole;
}

std::string decimalText(std::uint64_t scaled, int decimals) {
    const auto divisor = static_cast<std::uint64_t>(powerOfTen(decimals));
    std::string text = std::to_string(scaled / divisor);
    if (decimals == 0) {
        return text;
    }
    std::string fraction = std::to_string(scaled % divisor);
    // Restores the leading zeros that to_string leaves out: 105 with two decimals splits into 1
    // and 5, and the padding makes it 1.05, not 1.5.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    // Trailing zeros are dropped, and the point goes with them when nothing is left: 120 with two
    // decimals reads 1.2 and 200 reads 2.
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

std::string unsignedSize(std::uint64_t bytes) {
    if (bytes == 0) {
        return "Zero KB";
    }
    if (bytes < 1000) {
        return bytes == 1 ? "1 byte" : std::to_string(bytes) + " bytes";
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const ByteUnit& unit = units[i];
        const std::uint64_t scaled = scaledValue(bytes, unit);
        const auto limit = static_cast<std::uint64_t>(1000 * powerOfTen(unit.decimals));
        // The limit is tested after rounding. 999,500 bytes round to 1000 KB, which fails the
        // test, so they read 1 MB. The last unit takes whatever remains, having none above it.
        if (scaled < limit || i + 1 == units.size()) {
            return decimalText(scaled, unit.decimals) + " " + std::string(unit.name);
        }
    }
    // The last unit returns inside the loop, so this line only completes the function.
    return {};
}

std::string verificationSentence(const VerificationFailure& failure, const std::string& vendor) {
    // There is no default label: a kind without its own return would get the license sentence
    // after the switch.
    switch (failure.kind()) {
    case VerificationFailure::Case::wrongTeam:
        return localized::text("Not signed by %1.", {vendor});
    case VerificationFailure::Case::rejectedByGatekeeper:
        return localized::text("macOS doesn’t trust this installer: %1.", {failure.text()});
    case VerificationFailure::Case::toolFailed:
        return localized::text("The signature couldn’t be checked (%1).", {failure.text()});
    case VerificationFailure::Case::unsupportedType:
        return localized::text("This type of file isn’t supported.");
    case VerificationFailure::Case::notSigned:
        return localized::text("The installer isn’t signed.");
    case VerificationFailure::Case::nothingToCheck:
        return localized::text("The disk image has no installer that can be checked.");
    case VerificationFailure::Case::licenseRequired:
        break;
    }
    return localized::text("The disk image asks to accept a license before it can be checked.");
}

/// `text` after one space.
std::string afterSpace(const std::string& text) {
    std::string spaced(1, ' ');
    spaced += text;
    return spaced;
}

/// What became of a rejected file, as a sentence of its own after a space.
std::string fateNote(RejectedFileFate fate) {
    switch (fate) {
    case RejectedFileFate::movedToTrash:
        return afterSpace(localized::text("The file was moved to the Trash."));
    case RejectedFileFate::removed:
        return afterSpace(localized::text("The file couldn’t be moved to the Trash and was deleted."));
    case RejectedFileFate::leftInFolder:
        break;
    }
    return afterSpace(
        localized::text("The file couldn’t be moved to the Trash and is still in the downloads folder."));
}

} // namespace

std::string day(Time date, Time now, const Calendar& calendar) {
    const int daysAgo = calendar.daysBetween(date, now);
    // A negative count, as for a date after now, also reads as today.
    if (daysAgo < 1) {
        return localized::text("today");
    }
    if (daysAgo == 1) {
        return localized::text("yesterday");
    }
    // Days 2 to 13 are counted; from 14 on the month and day appear, without a year.
    if (daysAgo <= 13) {
        return localized::count("%n days ago", daysAgo);
    }
    return calendar.format(date, datePattern);
}

std::string checked(Time date, Time now, const Calendar& calendar) {
    const int daysAgo = calendar.daysBetween(date, now);
    const std::string time = calendar.format(date, timePattern);
    if (daysAgo < 1) {
        return localized::text("today at %1", {time});
    }
    if (daysAgo == 1) {
        return localized::text("yesterday at %1", {time});
    }
    // Unlike day, this goes from yesterday straight to the date, so two days ago already shows
    // month and day.
    return localized::text("on %1 at %2", {calendar.format(date, datePattern), time});
}

std::string source(const LatestRelease& release, Time now, const Calendar& calendar) {
    std::string label;
    // The source must be tested for presence before it is read below; any source but claude counts
    // as the vendor's site.
    if (!release.source) {
        label = localized::text("Set by hand");
    } else if (*release.source == FeedSource::claude) {
        label = localized::text("Claude search");
    } else {
        label = localized::text("Vendor site");
    }
    return label + " · " + day(release.checkedAt, now, calendar);
}

std::string lastKnown(const LatestRelease& release, Time now, const Calendar& calendar) {
    return localized::text("Last known: %1, %2", {release.rawVersion, day(release.checkedAt, now, calendar)});
}

std::string failure(const SourceError& error) {
    switch (error.kind()) {
    case SourceError::Case::unreachable:
        return localized::text("Couldn’t reach %1.", {error.host()});
    case SourceError::Case::http:
        return localized::text("%1 answered with an error (%2).",
                               {error.host(), std::to_string(error.status())});
    case SourceError::Case::layoutChanged:
        return localized::text(
            "%1 changed its pages. Versions from it will return after the next server update.",
            {error.host()});
    // These two kinds share the sentence after the switch, which names no host.
    case SourceError::Case::invalidAnswer:
    case SourceError::Case::refused:
        break;
    }
    return localized::text("Claude search couldn’t find versions on this site.");
}

// A part with a count below 1 is left out, and the brands go with the plug-in part. For 3, 2 and 1
// the untranslated text is "3 updates from 2 brands and 1 app update."
std::string summary(std::int64_t pluginUpdates, std::int64_t brands, std::int64_t appUpdates) {
    const std::string pluginPart = counted(pluginUpdates, "update") + " from " + counted(brands, "brand");
    const std::string appPart = counted(appUpdates, "app update");
    if (pluginUpdates < 1 && appUpdates < 1) {
        return localized::text("No updates.");
    }
    if (pluginUpdates < 1) {
        return localized::text("%1.", {appPart});
    }
    if (appUpdates < 1) {
        return localized::text("%1.", {pluginPart});
    }
    return localized::text("%1 and %2.", {pluginPart, appPart});
}

std::optional<std::string> feedNotice(bool failed, std::optional<Time> generatedAt, Time now,
                                      const Calendar& calendar) {
    // A failure outranks the age of the list, so at most one notice is given.
    if (failed) {
        return feedProblem(generatedAt, now, calendar);
    }
    // The limit is two days; exactly two days still gives no notice, and neither does a list
    // without a date.
    if (!generatedAt || now - *generatedAt <= std::chrono::seconds(172800)) {
        return std::nullopt;
    }
    return localized::text("The version list was last updated %1. Versions may be out of date.",
                           {day(*generatedAt, now, calendar)});
}

std::string feedProblem(std::optional<Time> lastGood, Time now, const Calendar& calendar) {
    if (!lastGood) {
        return localized::text(
            "Couldn’t download the version list. Check your internet connection and try again.");
    }
    return localized::text("Couldn’t update the version list. Versions are from %1.",
                           {day(*lastGood, now, calendar)});
}

std::string size(std::int64_t bytes) {
    if (bytes < 0) {
        // The magnitude of the most negative count does not fit a signed count: go through unsigned.
        std::string negative(1, '-');
        // Subtracting from zero in unsigned arithmetic wraps round to the magnitude: -1500 becomes
        // 1500 and reads "-2 KB".
        negative += unsignedSize(0 - static_cast<std::uint64_t>(bytes));
        return negative;
    }
    return unsignedSize(static_cast<std::uint64_t>(bytes));
}

std::string downloading(std::int64_t received, std::optional<std::int64_t> total) {
    if (!total) {
        return localized::text("Downloading %1", {size(received)});
    }
    return localized::text("Downloading %1 of %2", {size(received), size(*total)});
}

std::string downloadFailure(const DownloadFailure& failure, const std::string& vendor) {
    // Only a size mismatch and a failed verification add the note on the file's fate; the other
    // two kinds return without it.
    switch (failure.kind()) {
    case DownloadFailure::Case::notEnoughSpace:
        return localized::text("Not enough space: needs %1, %2 free.",
                               {size(failure.needed()), size(failure.available())});
    case DownloadFailure::Case::network:
        return localized::text("Download failed. Check your connection and try again.");
    case DownloadFailure::Case::sizeMismatch:
        return localized::text("The file size doesn’t match.") + fateNote(failure.fate());
    case DownloadFailure::Case::verification:
        break;
    }
    // Verification is the kind that breaks out to here. Without a recorded reason the text falls
    // back to the sentence for an unsigned installer.
    const auto& reason = failure.verificationFailure();
    const std::string sentence =
        reason ? verificationSentence(*reason, vendor) : localized::text("The installer isn’t signed.");
    return sentence + fateNote(failure.fate());
}

} // namespace td::UpdateText
