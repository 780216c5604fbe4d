#pragma once
// A small version list with one of everything, as a value and as the JSON text that decodes to it.

#include "TDUpdates/VersionList/Feed.hpp"

#include <chrono>
#include <stdexcept>
#include <string>

namespace td::fixtures {

inline URL url(std::string_view text) {
    auto parsed = URL::parse(text);
    // Throwing makes a mistyped address in a test show up at once, instead of an empty optional
    // being dereferenced below.
    if (!parsed) {
        throw std::invalid_argument("not a URL: " + std::string(text));
    }
    return *parsed;
}

inline Date date(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    using namespace std::chrono;
    // Counts from midnight UTC of the given day, so hours, minutes and seconds are simply added:
    // 8, 30, 0 is written as 08:30:00Z in the JSON text.
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

inline Feed sampleFeed() {
    const FeedInstaller installer{url("https://dl.arbor.example/Arbor%20Verb.dmg"), "Arbor Verb 2.1.dmg",
                                  52428800,
                                  "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"};
    // Sets every optional of a release, while the next two leave some or all of them out.
    const FeedRelease verb{"2.1.0",
                           url("https://arbor.example/downloads"),
                           url("https://arbor.example/notes/2.1"),
                           FeedSource::adapter,
                           date(2026, 12, 20, 8, 30, 0),
                           installer};
    // Has neither download, notes nor installer, so its JSON holds just checkedAt, source and
    // version.
    const FeedRelease line{
        "5", std::nullopt, std::nullopt, FeedSource::claude, date(2026, 12, 19, 0, 0, 1), std::nullopt};
    const FeedRelease daw{"7.12",           url("https://www.koelnsound.example/"), std::nullopt,
                          FeedSource::none, date(2026, 11, 2, 23, 59, 59),          std::nullopt};
    // Fills each optional and each list of a vendor. The failure is written as an object named
    // after its case: "http" with a host and a status.
    FeedVendor arbor{"Arbor Audio",
                     url("https://arbor.example/"),
                     {"arbor.example"},
                     FeedManager{"Arbor Connect", "com.arbor.connect"},
                     FeedSource::adapter,
                     date(2026, 12, 20, 8, 30, 0),
                     date(2026, 12, 20, 8, 30, 0),
                     SourceError::http(503, "arbor.example"),
                     {"AB12CD34EF"},
                     {"cdn.arbor-files.example"}};
    // The opposite of the first vendor: absent optionals vanish from the JSON, but the empty
    // teamIDs and installerDomains are still written as []. The non-ASCII name and domain stay
    // unescaped in the text.
    FeedVendor koeln{"K\u00f6lnSound",
                     std::nullopt,
                     {"k\u00f6lnsound.example"},
                     std::nullopt,
                     FeedSource::none,
                     std::nullopt,
                     std::nullopt,
                     std::nullopt,
                     {},
                     {}};
    // Feed is filled by position: format, generatedAt, vendors, products, vendorWide, successors,
    // apps, catalogProducts, appsCatalog. Products, vendorWide and apps all map a text to a
    // release, so take care not to swap them.
    return Feed{
        1,
        date(2026, 12, 21, 23, 41, 5),
        {{"arbor", arbor}, {"koelnsound", koeln}},
        {{"arbor|verb", verb}},
        {{"arbor", line}},
        {{"arbor", {{"verb", "verb2"}}}},
        {{"studio7", daw}},
        {"arbor|verb", "arbor|verb2"},
        {{"studio7", FeedApp{"koelnsound", "Studio 7", AppKind::daw, {"de.koelnsound.studio7"}, 7}}},
    };
}

/// The text the list's encoder writes for `sampleFeed()`.
inline const std::string sampleFeedJSON =
    R"({"apps":{"studio7":{"checkedAt":"2026-11-02T23:59:59Z","download":"https:\/\/www.koelnsound.example\/",)"
    R"("source":"none","version":"7.12"}},)"
    R"("appsCatalog":{"studio7":{"bundleIDs":["de.koelnsound.studio7"],"kind":"daw","major":7,"name":"Studio 7",)"
    R"("vendorKey":"koelnsound"}},"catalogProducts":["arbor|verb","arbor|verb2"],"format":1,)"
    R"("generatedAt":"2026-12-21T23:41:05Z","products":{"arbor|verb":{"checkedAt":"2026-12-20T08:30:00Z",)"
    R"("download":"https:\/\/arbor.example\/downloads","installer":{"fileName":"Arbor Verb 2.1.dmg",)"
    R"("sha256":"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08","size":52428800,)"
    R"("url":"https:\/\/dl.arbor.example\/Arbor%20Verb.dmg"},"notes":"https:\/\/arbor.example\/notes\/2.1",)"
    R"("source":"adapter","version":"2.1.0"}},"successors":{"arbor":{"verb":"verb2"}},)"
    R"("vendorWide":{"arbor":{"checkedAt":"2026-12-19T00:00:01Z","source":"claude","version":"5"}},)"
    R"("vendors":{"arbor":{"checkedAt":"2026-12-20T08:30:00Z","domains":["arbor.example"],)"
    R"("failure":{"http":{"host":"arbor.example","status":503}},"installerDomains":["cdn.arbor-files.example"],)"
    R"("lastOK":"2026-12-20T08:30:00Z","manager":{"bundleID":"com.arbor.connect","name":"Arbor Connect"},)"
    R"("name":"Arbor Audio","source":"adapter","teamIDs":["AB12CD34EF"],"website":"https:\/\/arbor.example\/"},)"
    R"("koelnsound":{"domains":["k)"
    "\u00f6"
    R"(lnsound.example"],"installerDomains":[],"name":"K)"
    "\u00f6"
    R"(lnSound","source":"none","teamIDs":[]}}})";

} // namespace td::fixtures
