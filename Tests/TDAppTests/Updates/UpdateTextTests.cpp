/*
 * Checks the exact wording produced for dates, sources, failures, counts, sizes and download
 * progress. The functions that speak of time take the moment, the present and a calendar as
 * arguments, so one fixed noon and a UTC calendar make the results reproducible, and other zones
 * or locales are passed in where they matter. Whole strings are compared, so the curly apostrophes
 * and the middle dot are part of what callers can rely on.
 */
#include "TDApp/Updates/UpdateText.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace td {
namespace {

using namespace std::chrono;
using UpdateText::Time;

const Calendar utc("UTC");
// Tuesday 10 March 2026, 12:00 UTC.
const Time noon = sys_days(year(2026) / March / 10) + hours(12);

TEST(UpdateText, DayWords) {
    const struct {
        Time date;
        const char* text;
    } cases[] = {
        {noon + hours(36), "today"},    {noon - hours(11), "today"},      {noon - hours(13), "yesterday"},
        {noon - days(2), "2 days ago"}, {noon - days(13), "13 days ago"}, {noon - days(14), "Feb 24"},
        {noon - days(400), "Feb 3"},
    };
    // Calendar days count, not elapsed hours: 13 hours before noon is 23:00 on the 9th, hence
    // "yesterday", while 11 hours before is still the 10th. A later date reads "today", counted
    // days run up to 13, and from 14 on the date stands alone, without a year even 400 days back.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateText::day(c.date, noon, utc), c.text) << c.text;
    }
}

TEST(UpdateText, CheckedAroundMidnightInTwoTimeZones) {
    const Time midnight = sys_days(year(2026) / March / 10);
    // 23:59 on the 9th, asked at 00:01 on the 10th in UTC; in Tokyo both lie on the 10th (08:59, 09:01).
    EXPECT_EQ(UpdateText::checked(midnight - minutes(1), midnight + minutes(1), utc), "yesterday at 23:59");
    EXPECT_EQ(UpdateText::checked(midnight - minutes(1), midnight + minutes(1), Calendar("Asia/Tokyo")),
              "today at 8:59");
    // 23:59 and 00:01 in Tokyo are 14:59 and 15:01 UTC.
    const Time tokyoMidnight = midnight + hours(15);
    EXPECT_EQ(
        UpdateText::checked(tokyoMidnight - minutes(1), tokyoMidnight + minutes(1), Calendar("Asia/Tokyo")),
        "yesterday at 23:59");
    // The reverse of the first pair: here the day turns in Tokyo but not in UTC, so the calendar's
    // zone has to decide.
    EXPECT_EQ(UpdateText::checked(tokyoMidnight - minutes(1), tokyoMidnight + minutes(1), utc),
              "today at 14:59");
    EXPECT_EQ(UpdateText::day(tokyoMidnight - minutes(1), tokyoMidnight + minutes(1), Calendar("Asia/Tokyo")),
              "yesterday");
}

TEST(UpdateText, CheckedLongAgoAndTheCalendarsLocale) {
    // 30 days before 10 March is 8 February at 12:00; another 4 hours 55 minutes back gives 7:05.
    const Time date = noon - days(30) - hours(4) - minutes(55);
    EXPECT_EQ(UpdateText::checked(date, noon, utc), "on Feb 8 at 7:05");
    // The locale supplies only the month's abbreviation; the English words and the
    // month-before-day order stay.
    EXPECT_EQ(UpdateText::checked(date, noon, Calendar("UTC", "fr_FR")), "on févr. 8 at 7:05");
    EXPECT_EQ(UpdateText::day(noon - days(20), noon, Calendar("UTC", "de_DE")), "Feb. 18");
}

TEST(UpdateText, SourceLineAndLastKnown) {
    // Only the source and the time of the check vary. The version text is fixed at "2.10", which
    // `lastKnown` has to print as written, not as 2.1.
    const auto release = [](std::optional<FeedSource> source, Time checkedAt) {
        return LatestRelease{"2.10", Version{{2, 10}}, std::nullopt, std::nullopt,
                             source, checkedAt,        std::nullopt};
    };
    const struct {
        LatestRelease release;
        const char* text;
    } cases[] = {
        {release(FeedSource::adapter, noon - hours(2)), "Vendor site · today"},
        {release(FeedSource::none, noon - days(1)), "Vendor site · yesterday"},
        {release(FeedSource::claude, noon - days(5)), "Claude search · 5 days ago"},
        {release(std::nullopt, noon - days(30)), "Set by hand · Feb 8"},
    };
    // An absent source means the version was set by hand. `FeedSource::none` is something else: it
    // reads like the adapter's answer.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateText::source(c.release, noon, utc), c.text) << c.text;
    }
    EXPECT_EQ(UpdateText::lastKnown(release(FeedSource::adapter, noon - days(3)), noon, utc),
              "Last known: 2.10, 3 days ago");
}

TEST(UpdateText, SourceFailures) {
    const struct {
        SourceError error;
        const char* text;
    } cases[] = {
        {SourceError::unreachable("www.example.com"), "Couldn’t reach www.example.com."},
        {SourceError::http(503, "www.example.com"), "www.example.com answered with an error (503)."},
        {SourceError::layoutChanged("example.com"),
         "example.com changed its pages. Versions from it will return after the next server update."},
        {SourceError::invalidAnswer("example.com"), "Claude search couldn’t find versions on this site."},
        {SourceError::refused(), "Claude search couldn’t find versions on this site."},
    };
    // `invalidAnswer` and `refused` share one sentence, and the domain given to the former does
    // not appear in it.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateText::failure(c.error), c.text) << c.error.what();
    }
}

TEST(UpdateText, SummaryPlurals) {
    const struct {
        std::int64_t plugins, brands, apps;
        const char* text;
    } cases[] = {
        {0, 0, 0, "No updates."},
        {0, 3, 0, "No updates."},
        {1, 1, 0, "1 update from 1 brand."},
        {2, 1, 0, "2 updates from 1 brand."},
        {0, 0, 1, "1 app update."},
        {0, 0, 2, "2 app updates."},
        {3, 2, 1, "3 updates from 2 brands and 1 app update."},
        {1, 1, 2, "1 update from 1 brand and 2 app updates."},
        {-1, 0, -1, "No updates."},
    };
    // Zero and negative counts drop their part, and the brand count shows only beside plugin
    // updates, so {0, 3, 0} gives "No updates." Singular or plural is chosen for each number on
    // its own.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateText::summary(c.plugins, c.brands, c.apps), c.text) << c.text;
    }
}

TEST(UpdateText, FeedNoticeAndProblem) {
    const std::string noList =
        "Couldn’t download the version list. Check your internet connection and try again.";
    // A true first argument selects the wording for a failed update; whether an earlier list
    // exists then decides between the advice to try again and the age of the versions.
    EXPECT_EQ(UpdateText::feedNotice(true, std::nullopt, noon, utc), noList);
    EXPECT_EQ(UpdateText::feedNotice(true, noon - days(3), noon, utc),
              "Couldn’t update the version list. Versions are from 3 days ago.");
    EXPECT_EQ(UpdateText::feedNotice(true, noon - hours(1), noon, utc),
              "Couldn’t update the version list. Versions are from today.");
    EXPECT_EQ(UpdateText::feedNotice(false, std::nullopt, noon, utc), std::nullopt);
    // Without a failure the notice waits until the list is more than two days old: 172800 seconds
    // gives none, one second more does.
    EXPECT_EQ(UpdateText::feedNotice(false, noon - seconds(172800), noon, utc), std::nullopt);
    EXPECT_EQ(UpdateText::feedNotice(false, noon - seconds(172801), noon, utc),
              "The version list was last updated 2 days ago. Versions may be out of date.");
    EXPECT_EQ(UpdateText::feedProblem(std::nullopt, noon, utc), noList);
}

TEST(UpdateText, ByteSizesInTheFileStyle) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'234'567, "1.2 MB"},
        {1'250'000, "1.3 MB"},
        {18'000'000, "18 MB"},
        {60'900'000, "60.9 MB"},
        {999'950'000, "1 GB"},
        {1'005'000'000, "1.01 GB"},
        {1'250'000'000, "1.25 GB"},
        {200'000'000'000, "200 GB"},
        {3'456'789'000'000, "3.46 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
        {-1500, "-2 KB"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
    };
    // Units step by 1000, with whole KB, at most one decimal for MB and two from GB up; halves
    // round away from zero. Rounding can lift the unit: 999'500 bytes would be 1000 KB and become
    // "1 MB". 1'005'000'000 must give 1.01, although 1.005 as a double lies slightly below the
    // half. The minimum has no positive counterpart in 64 bits, so its sign cannot simply be
    // flipped.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateText::size(c.bytes), c.text) << c.bytes;
    }
}

TEST(UpdateText, DownloadProgress) {
    EXPECT_EQ(UpdateText::downloading(4'200'000, 18'000'000), "Downloading 4.2 MB of 18 MB");
    EXPECT_EQ(UpdateText::downloading(4'200'000, std::nullopt), "Downloading 4.2 MB");
    // A total of zero is still a known total; only an absent one drops the "of" part.
    EXPECT_EQ(UpdateText::downloading(0, 0), "Downloading Zero KB of Zero KB");
}

TEST(UpdateText, DownloadFailures) {
    const std::string trash = " The file was moved to the Trash.";
    const struct {
        DownloadFailure failure;
        std::string text;
    } cases[] = {
        {DownloadFailure::notEnoughSpace(18'000'000, 1'500'000),
         "Not enough space: needs 18 MB, 1.5 MB free."},
        {DownloadFailure::network(), "Download failed. Check your connection and try again."},
        {DownloadFailure::sizeMismatch(), "The file size doesn’t match." + trash},
        {DownloadFailure::verification(VerificationFailure::wrongTeam("ZZZZZZZZZZ")),
         "Not signed by FabFilter." + trash},
        {DownloadFailure::verification(VerificationFailure::rejectedByGatekeeper("rejected")),
         "macOS doesn’t trust this installer: rejected." + trash},
        {DownloadFailure::verification(VerificationFailure::toolFailed("hdiutil: attach failed")),
         "The signature couldn’t be checked (hdiutil: attach failed)." + trash},
        {DownloadFailure::verification(VerificationFailure::unsupportedType()),
         "This type of file isn’t supported." + trash},
        {DownloadFailure::verification(VerificationFailure::notSigned()),
         "The installer isn’t signed." + trash},
        {DownloadFailure::verification(VerificationFailure::nothingToCheck()),
         "The disk image has no installer that can be checked." + trash},
        {DownloadFailure::verification(VerificationFailure::licenseRequired()),
         "The disk image asks to accept a license before it can be checked." + trash},
        // A rejected file that did not reach the Trash is never said to be there.
        {DownloadFailure::sizeMismatch(RejectedFileFate::removed),
         "The file size doesn’t match. The file couldn’t be moved to the Trash and was deleted."},
        {DownloadFailure::verification(VerificationFailure::notSigned(), RejectedFileFate::leftInFolder),
         "The installer isn’t signed. The file couldn’t be moved to the Trash and is still in the downloads "
         "folder."},
    };
    // The second argument is the vendor's display name, which the wrong-team text shows instead of
    // the team ID found. Lack of space and network errors say nothing about a file; the others add
    // a sentence chosen by the file's fate, which is the Trash unless given.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateText::downloadFailure(c.failure, "FabFilter"), c.text) << c.text;
    }
}

} // namespace
} // namespace td
