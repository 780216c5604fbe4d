/*
 * Checks how the version list is written to JSON and read back by two readers: the conversion from
 * a parsed json value, and FeedDecoding working on a ListDocument. Most tests start from the
 * shared sample, change the JSON and require both readers to reach the same result. Two tables
 * draw the line between faults that are tolerated, with a stated fallback, and faults that must
 * reject the whole list. A new member of the list belongs in one of these tables as well as in the
 * sample.
 */
#include "FeedFixtures.hpp"
#include "TDUpdates/VersionList/FeedDecoding.hpp"
#include "TDUpdates/VersionList/FeedEncoder.hpp"
#include "TDUpdates/VersionList/FeedJSON.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace td {
namespace {

using nlohmann::json;

json sampleJSON() {
    // Parses anew on each call, so a test may change its copy without affecting others.
    return json::parse(fixtures::sampleFeedJSON);
}

/// The list read from the text of `value` through the document reader that opening uses.
Feed decodedByDocument(const json& value) {
    // The text stays in a local variable so that it outlives the document made from it. The feed
    // is returned by value.
    const std::string text = value.dump();
    const ListDocument document(text);
    if (document.status() != ListDocument::Status::parsed) {
        // A logic_error is not a json::exception, so a text that fails to parse cannot pass for
        // the decoding error that the rejection tests expect.
        throw std::logic_error("not parsed: " + text);
    }
    return FeedDecoding::feed(document.root());
}

TEST(FeedJSON, WritesThePinnedTextAndReadsItBack) {
    const Feed feed = fixtures::sampleFeed();
    // Compares text rather than JSON values, so member order and escaped slashes count too.
    EXPECT_EQ(FeedEncoder::encoded(json(feed)), fixtures::sampleFeedJSON);
    EXPECT_EQ(sampleJSON().get<Feed>(), feed);
    EXPECT_EQ(decodedByDocument(sampleJSON()), feed);
}

TEST(FeedJSON, AnAddressWithEscapesInItsHostIsWrittenBackAsItWasRead) {
    // The byte %ff is not valid UTF-8 on its own, while %C3%BC is the escaped form of a valid
    // letter. Neither may be decoded or rewritten on the way through, or the list written back
    // would differ from the list read.
    for (const char* address : {"https://arbor%ff.example/notes", "https://b%C3%BCcher.example/notes"}) {
        json changed = sampleJSON();
        changed["products"]["arbor|verb"]["notes"] = address;
        const Feed feed = decodedByDocument(changed);
        EXPECT_EQ(feed.products.at("arbor|verb").notes->text(), address);
        // Parsing the written text again leaves escapes such as \/ out of the comparison and still
        // covers every other member.
        EXPECT_EQ(json::parse(FeedEncoder::encoded(json(feed))), changed) << address;
    }
}

TEST(FeedJSON, WritesEveryRequiredMemberAndNoAbsentOptional) {
    // All maps and the product list are empty, yet each still appears in the text, as {} or [].
    // The decoder rejects a list without "products" or "vendors", so the encoder cannot drop them
    // when empty.
    const Feed empty{1, fixtures::date(2026, 1, 2, 3, 4, 5), {}, {}, {}, {}, {}, {}, {}};
    EXPECT_EQ(
        FeedEncoder::encoded(json(empty)),
        R"({"apps":{},"appsCatalog":{},"catalogProducts":[],"format":1,"generatedAt":"2026-01-02T03:04:05Z",)"
        R"("products":{},"successors":{},"vendorWide":{},"vendors":{}})");
    EXPECT_EQ(json(empty).get<Feed>(), empty);

    // Here the absent size and sha256 are left out altogether, not written as null.
    const FeedInstaller installer{fixtures::url("https://arbor.example/a.dmg"), "a.dmg", std::nullopt,
                                  std::nullopt};
    EXPECT_EQ(FeedEncoder::encoded(json(installer)),
              R"({"fileName":"a.dmg","url":"https:\/\/arbor.example\/a.dmg"})");
    EXPECT_EQ(json(installer).get<FeedInstaller>(), installer);

    Feed later = empty;
    // One second of difference must make two lists unequal. If equality ignored this member, the
    // comparisons in the other tests would prove less than they seem to.
    later.generatedAt += std::chrono::seconds(1);
    EXPECT_NE(later, empty);
}

TEST(FeedJSON, ARepeatedNameIsReadAsItsLastOccurrence) {
    std::string text = fixtures::sampleFeedJSON;
    const std::string catalog = R"("appsCatalog":{)";
    // Puts a faulty "studio7" in front of the good one, directly after the catalog's opening
    // brace.
    text.insert(text.find(catalog) + catalog.size(), R"("studio7":{"kind":"plugin"},)");
    const std::string studio = R"("vendorKey":"koelnsound"}})";
    // The searched text ends in two braces, the entry's and the catalog's. Going back one
    // character places a second faulty "studio7" between them, after the good entry but still
    // inside the catalog.
    text.insert(text.find(studio) + studio.size() - 1, R"(,"studio7":{"kind":"plugin"})");
    const std::string format = R"("format":1,)";
    // The unusable "one" comes first and the valid 1 last, so the list must still decode.
    text.insert(text.find(format), R"("format":"one",)");

    Feed expected = fixtures::sampleFeed();
    // The order is now faulty, good, faulty. The last one counts and is dropped as an unknown
    // kind, and the good entry before it must not come back in its place.
    expected.appsCatalog.clear();
    EXPECT_EQ(json::parse(text).get<Feed>(), expected);
    const ListDocument document(text);
    ASSERT_EQ(document.status(), ListDocument::Status::parsed);
    EXPECT_EQ(FeedDecoding::feed(document.root()), expected);

    // An earlier entry that would fail the list is forgotten; a failing last one fails it.
    const std::string vendorWide = R"("vendorWide":{)";
    // Builds the sample text with the good "arbor" release placed after `first` and, unless `last`
    // is empty, before `last`. All of them carry the same name, so only their order decides which
    // one is read.
    const auto withVendorWide = [&](std::string_view first, std::string_view last) {
        std::string changed = fixtures::sampleFeedJSON;
        const auto start = changed.find(vendorWide) + vendorWide.size();
        // The match starts at the release's own closing brace. Adding 1 keeps that brace in the
        // entry and leaves the brace of "vendorWide" outside.
        const auto end = changed.find("}},", start) + 1;
        const std::string entry = changed.substr(start, end - start);
        changed.replace(start, end - start,
                        R"("arbor":)" + std::string(first) + "," + entry + (last.empty() ? "" : ",") +
                            (last.empty() ? "" : R"("arbor":)" + std::string(last)));
        return changed;
    };
    // A release with only a version lacks source and checkedAt, which would fail the list if it
    // were the one that counted.
    const std::string earlierFails = withVendorWide(R"({"version":"5"})", "");
    EXPECT_EQ(json::parse(earlierFails).get<Feed>(), fixtures::sampleFeed());
    EXPECT_EQ(FeedDecoding::feed(ListDocument(earlierFails).root()), fixtures::sampleFeed());
    const std::string lastFails = withVendorWide("{}", R"({"version":"5"})");
    EXPECT_THROW(json::parse(lastFails).get<Feed>(), json::exception);
    EXPECT_THROW(FeedDecoding::feed(ListDocument(lastFails).root()), json::exception);
}

// One tolerated fault: `change` edits the sample's JSON, and `expected` edits the sample Feed into
// what both readers must then return.
struct LenientCase {
    const char* name;
    std::function<void(json&)> change;
    std::function<void(Feed&)> expected;
};

TEST(FeedJSON, LenientMembersFallBackWithoutFailingTheList) {
    const auto noApps = [](Feed& feed) { feed.appsCatalog.clear(); };
    const auto noTeams = [](Feed& feed) { feed.vendors.at("arbor").teamIDs.clear(); };
    const auto noHosts = [](Feed& feed) { feed.vendors.at("arbor").installerDomains.clear(); };
    // For faults that must leave no trace in the decoded list.
    const auto same = [](Feed&) {};
    // The fallback differs by member. A faulty catalog entry is dropped alone and "studio7" stays,
    // but one wrong element empties a whole teamIDs list: ["A", 2] gives no IDs, not just "A". A
    // catalog that is not an object counts as empty.
    const LenientCase cases[] = {
        {"appsCatalog missing", [](json& j) { j.erase("appsCatalog"); }, noApps},
        {"appsCatalog null", [](json& j) { j["appsCatalog"] = nullptr; }, noApps},
        {"appsCatalog a number", [](json& j) { j["appsCatalog"] = 3; }, noApps},
        {"appsCatalog an array",
         [](json& j) { j["appsCatalog"] = json::array({j["appsCatalog"]["studio7"]}); }, noApps},
        {"appsCatalog entry of an unknown kind",
         [](json& j) {
             // Copying a good entry and then spoiling one member makes sure that this member alone
             // is the reason for the drop.
             j["appsCatalog"]["other"] = j["appsCatalog"]["studio7"];
             j["appsCatalog"]["other"]["kind"] = "plugin";
         },
         same},
        {"appsCatalog entry without bundleIDs",
         [](json& j) {
             j["appsCatalog"]["other"] = j["appsCatalog"]["studio7"];
             j["appsCatalog"]["other"].erase("bundleIDs");
         },
         same},
        {"appsCatalog entry with a fractional major",
         [](json& j) {
             j["appsCatalog"]["other"] = j["appsCatalog"]["studio7"];
             j["appsCatalog"]["other"]["major"] = 7.5;
         },
         same},
        {"appsCatalog entry a text", [](json& j) { j["appsCatalog"]["other"] = "daw"; }, same},
        {"teamIDs missing", [](json& j) { j["vendors"]["arbor"].erase("teamIDs"); }, noTeams},
        {"teamIDs null", [](json& j) { j["vendors"]["arbor"]["teamIDs"] = nullptr; }, noTeams},
        {"teamIDs a text", [](json& j) { j["vendors"]["arbor"]["teamIDs"] = "AB12CD34EF"; }, noTeams},
        {"teamIDs with a number",
         [](json& j) {
             j["vendors"]["arbor"]["teamIDs"] = json::array({"A", 2});
         },
         noTeams},
        {"installerDomains an object",
         [](json& j) { j["vendors"]["arbor"]["installerDomains"] = json::object(); }, noHosts},
        {"installerDomains missing", [](json& j) { j["vendors"]["arbor"].erase("installerDomains"); },
         noHosts},
        {"optional members null",
         [](json& j) {
             // For an optional member, null means the same as absent. A required member set to
             // null fails the list instead, as the next test shows with the vendor's name.
             j["vendors"]["arbor"]["website"] = nullptr;
             j["vendors"]["arbor"]["failure"] = nullptr;
             j["products"]["arbor|verb"]["installer"] = nullptr;
         },
         [](Feed& feed) {
             feed.vendors.at("arbor").website.reset();
             feed.vendors.at("arbor").failure.reset();
             feed.products.at("arbor|verb").installer.reset();
         }},
        {"members no record defines",
         [](json& j) {
             // Unknown members are ignored at every level tried here: list, vendor, installer and
             // catalog entry.
             j["extra"] = {{"a", 1}};
             j["vendors"]["arbor"]["extra"] = nullptr;
             j["products"]["arbor|verb"]["installer"]["extra"] = 2;
             j["appsCatalog"]["studio7"]["extra"] = "x";
         },
         same},
        {"dates with a zone offset", [](json& j) { j["generatedAt"] = "2026-12-22T00:41:05+01:00"; }, same},
    };
    // In the last case 00:41:05 at +01:00 is 23:41:05 UTC on the day before, exactly the sample's
    // time, so nothing changes.
    for (const auto& c : cases) {
        json changed = sampleJSON();
        c.change(changed);
        Feed expected = fixtures::sampleFeed();
        c.expected(expected);
        // Catching the exception here ties it to the case's name and lets the remaining cases run.
        // Uncaught, it would end the test at the first one.
        try {
            EXPECT_EQ(changed.get<Feed>(), expected) << c.name;
            EXPECT_EQ(decodedByDocument(changed), expected) << c.name << " (document)";
        } catch (const json::exception& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
        }
    }
}

TEST(FeedJSON, AnyOtherFaultFailsTheWholeList) {
    using Change = std::function<void(json&)>;
    // Integers must be written as such: 1.0 is refused for "format" although it equals 1. The
    // large installer size is 2^64 - 1, above the signed 64-bit limit of 9223372036854775807. An
    // installer may be null, but once present it needs its url and fileName, and a fault inside it
    // fails the list rather than just removing the installer.
    const std::pair<const char*, Change> cases[] = {
        {"vendor source unknown", [](json& j) { j["vendors"]["arbor"]["source"] = "web"; }},
        {"release source unknown", [](json& j) { j["apps"]["studio7"]["source"] = "Adapter"; }},
        {"release without checkedAt", [](json& j) { j["products"]["arbor|verb"].erase("checkedAt"); }},
        {"failure naming no case",
         [](json& j) {
             // The double braces make an object with the single member "nope", which has the shape
             // of a failure but names no known case.
             j["vendors"]["arbor"]["failure"] = {{"nope", json::object()}};
         }},
        {"failure without status", [](json& j) { j["vendors"]["arbor"]["failure"]["http"].erase("status"); }},
        {"format missing", [](json& j) { j.erase("format"); }},
        {"format a text", [](json& j) { j["format"] = "1"; }},
        {"format with a fraction", [](json& j) { j["format"] = 1.0; }},
        {"generatedAt missing", [](json& j) { j.erase("generatedAt"); }},
        {"generatedAt with a fraction", [](json& j) { j["generatedAt"] = "2026-12-21T23:41:05.500Z"; }},
        {"generatedAt a number", [](json& j) { j["generatedAt"] = 0; }},
        {"vendors missing", [](json& j) { j.erase("vendors"); }},
        {"vendors an array", [](json& j) { j["vendors"] = json::array(); }},
        {"products missing", [](json& j) { j.erase("products"); }},
        {"vendorWide null", [](json& j) { j["vendorWide"] = nullptr; }},
        {"successors missing", [](json& j) { j.erase("successors"); }},
        {"successor a number", [](json& j) { j["successors"]["arbor"]["verb"] = 2; }},
        {"apps missing", [](json& j) { j.erase("apps"); }},
        {"catalogProducts missing", [](json& j) { j.erase("catalogProducts"); }},
        {"catalogProducts with a number", [](json& j) { j["catalogProducts"].push_back(3); }},
        {"vendor name null", [](json& j) { j["vendors"]["arbor"]["name"] = nullptr; }},
        {"vendor domains a text", [](json& j) { j["vendors"]["arbor"]["domains"] = "arbor.example"; }},
        {"vendor website not an address",
         [](json& j) { j["vendors"]["arbor"]["website"] = "arbor example"; }},
        {"vendor checkedAt not a date", [](json& j) { j["vendors"]["arbor"]["checkedAt"] = "yesterday"; }},
        {"manager without bundleID", [](json& j) { j["vendors"]["arbor"]["manager"].erase("bundleID"); }},
        {"release version a number", [](json& j) { j["products"]["arbor|verb"]["version"] = 2; }},
        {"release download relative",
         [](json& j) { j["products"]["arbor|verb"]["download"] = "/downloads"; }},
        {"installer without url", [](json& j) { j["products"]["arbor|verb"]["installer"].erase("url"); }},
        {"installer without fileName",
         [](json& j) { j["products"]["arbor|verb"]["installer"].erase("fileName"); }},
        {"installer size a text", [](json& j) { j["products"]["arbor|verb"]["installer"]["size"] = "5"; }},
        {"installer size with a fraction",
         [](json& j) { j["products"]["arbor|verb"]["installer"]["size"] = 1.5; }},
        {"installer size beyond 64 bits",
         [](json& j) { j["products"]["arbor|verb"]["installer"]["size"] = 18446744073709551615ULL; }},
        {"installer sha256 a number",
         [](json& j) { j["products"]["arbor|verb"]["installer"]["sha256"] = 1; }},
        {"vendorWide release an array", [](json& j) { j["vendorWide"]["arbor"] = json::array(); }},
        {"the list an array", [](json& j) { j = json::array({j}); }},
    };
    for (const auto& [name, change] : cases) {
        // A fresh copy for each case keeps one fault from hiding behind an earlier one.
        json changed = sampleJSON();
        change(changed);
        EXPECT_THROW(changed.get<Feed>(), json::exception) << name;
        EXPECT_THROW(decodedByDocument(changed), json::exception) << name << " (document)";
    }
}

} // namespace
} // namespace td
