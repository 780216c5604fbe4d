/*
 * Checks how FeedClient downloads a signed list, verifies it and keeps it in a cache file, with
 * the server's tag and the time of the last download in a state file beside it. Most tests write
 * those two files into a temporary folder, let a scripted fetcher answer, call refresh and then
 * compare the result, the tag that was sent and the bytes on disk. The rule behind them is that
 * tag and cache belong together: a tag is sent only for a list that still verifies, and a failed
 * refresh leaves the cached list in place. The last test does the same over HTTP with a local
 * server.
 */
#include "ScriptedFetcher.hpp"
#include "Support/LoopbackServer.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Updates/FeedClient.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDUpdates/HTTP/URLSessionFetcher.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <condition_variable>
#include <future>
#include <gtest/gtest.h>

namespace td {
namespace {

using namespace std::chrono;
using testing::ScriptedFetcher;
using testing::TemporaryFolder;

/// A moment given in seconds since 2001-01-01 UTC, the state file's unit.
Date sinceReference(seconds whole, milliseconds fraction = {}) {
    // 978307200 is the Unix time of 2001-01-01 00:00 UTC, which moves the state file's zero point
    // to that of Date.
    return Date(seconds(978'307'200) + whole) + fraction;
}

// The first time stands in the prepared state files, the second is what the client's clock
// returns, so a test can tell a kept time from a renewed one. The half second shows that fractions
// are written, and it has an exact binary form, so the expected text ends in .5 without rounding
// digits.
const Date startTime = sinceReference(seconds(700'000'000));
const Date clockTime = sinceReference(seconds(788'918'400), milliseconds(500));
constexpr std::string_view clockText = "788918400.5";

// The pair is made on first use and then shared by the whole run, because a list verifies only if
// it was sealed with the private half of the key that the client was given.
const FeedSigning::KeyPair& feedKey() {
    static const auto key = FeedSigning::makeKey();
    return key;
}

// All times are fixed, so two calls with the same arguments give equal lists, and cached() can be
// compared with a newly built one.
Feed listWith(std::string version, std::int64_t format = Feed::currentFormat) {
    return Feed{
        .format = format,
        .generatedAt = startTime,
        .vendors = {},
        .products = {{"arbor|verb", FeedRelease{std::move(version), std::nullopt, std::nullopt,
                                                FeedSource::adapter, startTime, std::nullopt}}},
        .vendorWide = {},
        .successors = {},
        .apps = {},
        .catalogProducts = {"arbor|verb"},
        .appsCatalog = {},
    };
}

std::string sealed(const Feed& feed, const FeedSigning::KeyPair& key = feedKey()) {
    return std::string(textOf(FeedSigning::seal(feed, key.privateKey)));
}

// A file that can't be read gives "<missing>", a text that no test expects, so an absent file
// shows up as a plain mismatch. At most 16 MiB are read.
std::string contents(const FileURL& file) {
    return fileSystem::readFile(file.path(), 1 << 24).value_or("<missing>");
}

// The folder has to be declared before the two paths, since members are initialized in the order
// of declaration and both paths are built from it.
struct ClientFolder {
    TemporaryFolder folder;
    FileURL cache = folder / "Support/feed.json";
    FileURL state = folder / "Support/feed.state.json";

    void writeCache(const std::string& bytes) const { folder.writeFile("Support/feed.json", bytes); }
    void writeState(const std::string& text) const { folder.writeFile("Support/feed.state.json", text); }

    // Takes the public half of feedKey() and a clock that stands still at clockTime, which makes
    // the written state predictable to the last digit. The state file isn't passed in; the client
    // derives its path from that of the cache.
    FeedClient client(std::shared_ptr<const HTTPFetching> fetcher) const {
        return FeedClient(*URL::parse("https://www.maker.invalid/software/tandrel/feed.json"),
                          feedKey().publicKey, cache, std::move(fetcher), [] { return clockTime; });
    }
};

// Keeps three outcomes apart: the tag, which may be an empty text, nullopt when the one request
// had no such header, and a marker text when there was not exactly one request.
std::optional<std::string> tagSent(const ScriptedFetcher& fetcher) {
    const auto requests = fetcher.requests();
    return requests.size() == 1 ? requests.front().headers.value("If-None-Match") : "<no single request>";
}

TEST(FeedClient, StateFileSitsBesideTheCache) {
    // Only the last extension is replaced, so "list.v2.json" keeps its ".v2", and a name without
    // an extension just gets the new ending.
    EXPECT_EQ(FeedClient::stateFile(FileURL("/a/b/feed.json")), FileURL("/a/b/feed.state.json"));
    EXPECT_EQ(FeedClient::stateFile(FileURL("/a/feed")), FileURL("/a/feed.state.json"));
    EXPECT_EQ(FeedClient::stateFile(FileURL("/a/list.v2.json")), FileURL("/a/list.v2.state.json"));
}

TEST(FeedClient, FirstDownloadWithoutStateOrCache) {
    const ClientFolder files;
    const std::string body = sealed(listWith("2.1"));
    const auto fetcher =
        std::make_shared<ScriptedFetcher>(ScriptedFetcher::replying(200, body, {{"ETag", "\"v1\""}}));
    auto client = files.client(fetcher);

    EXPECT_EQ(client.refresh(), FeedFetchResult::updated());
    ASSERT_EQ(fetcher->requests().size(), 1U);
    const HTTPRequest request = fetcher->requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, client.url());
    EXPECT_EQ(request.timeout, Seconds(60));
    // Without a cached list there is nothing to compare with, so the request must ask for the full
    // list.
    EXPECT_FALSE(request.headers.contains("If-None-Match"));
    EXPECT_EQ(contents(files.cache), body);
    // The tag is stored as it was received, with its own quotation marks, which JSON escapes. It
    // has to go back to the server unchanged in the next request.
    EXPECT_EQ(contents(files.state), R"({"etag":"\"v1\"","lastDownload":788918400.5})");
    EXPECT_EQ(client.cached(), listWith("2.1"));
    EXPECT_EQ(client.lastDownload(), clockTime);
    EXPECT_EQ(client.lastProblem(), std::nullopt);
}

// Every answer to a request that carried the cached list's tag: what is returned, what the cache
// and the state file hold afterwards, and the problem kept.
TEST(FeedClient, AnswersToAConditionalRequest) {
    const std::string oldList = sealed(listWith("2.0"));
    const std::string newList = sealed(listWith("2.1"));
    const std::string startState = R"({"etag":"\"v1\"","lastDownload":700000000})";
    // The state moves with just two kinds of answer. A 304 keeps cache and tag and renews the
    // time; a 200 with a valid list replaces all three, and if it brings no tag the old one goes,
    // since it belonged to the old list. In every other case both files stay as they were, so the
    // old tag still fits the old list. The 500 carries a valid list on purpose: the status decides
    // before the body counts.
    const struct {
        std::string name;
        ScriptedFetcher::Answer answer;
        FeedFetchResult result;
        std::string cache;
        std::string state;
    } cases[] = {
        {"fetcher throws", ScriptedFetcher::offline(), FeedFetchResult::failed(FeedProblem::unreachable()),
         oldList, startState},
        {"304", ScriptedFetcher::replying(304, "ignored"), FeedFetchResult::notModified(), oldList,
         R"({"etag":"\"v1\"","lastDownload":788918400.5})"},
        {"200 with a new tag", ScriptedFetcher::replying(200, newList, {{"ETag", "W/\"v2\""}}),
         FeedFetchResult::updated(), newList, R"({"etag":"W/\"v2\"","lastDownload":788918400.5})"},
        {"200 without a tag", ScriptedFetcher::replying(200, newList), FeedFetchResult::updated(), newList,
         R"({"lastDownload":788918400.5})"},
        {"200 signed with another key",
         ScriptedFetcher::replying(200, sealed(listWith("6.6"), FeedSigning::makeKey()), {{"ETag", "x"}}),
         FeedFetchResult::failed(FeedProblem::badSignature()), oldList, startState},
        {"200 of format 2", ScriptedFetcher::replying(200, sealed(listWith("2.1", 2))),
         FeedFetchResult::failed(FeedProblem::unsupportedFormat()), oldList, startState},
        {"200 that is no envelope", ScriptedFetcher::replying(200, "<html>maintenance</html>"),
         FeedFetchResult::failed(FeedProblem::malformed()), oldList, startState},
        {"500", ScriptedFetcher::replying(500, newList), FeedFetchResult::failed(FeedProblem::http(500)),
         oldList, startState},
        {"301 not followed", ScriptedFetcher::replying(301), FeedFetchResult::failed(FeedProblem::http(301)),
         oldList, startState},
    };
    for (const auto& c : cases) {
        const ClientFolder files;
        files.writeCache(oldList);
        files.writeState(startState);
        const auto fetcher = std::make_shared<ScriptedFetcher>(c.answer);
        auto client = files.client(fetcher);

        EXPECT_EQ(client.refresh(), c.result) << c.name;
        EXPECT_EQ(tagSent(*fetcher), "\"v1\"") << c.name;
        EXPECT_EQ(contents(files.cache), c.cache) << c.name;
        EXPECT_EQ(contents(files.state), c.state) << c.name;
        // problem() is empty for an updated or unmodified result, so this one line covers success
        // and failure.
        EXPECT_EQ(client.lastProblem(), c.result.problem()) << c.name;
        EXPECT_EQ(client.cached(), c.cache == oldList ? listWith("2.0") : listWith("2.1")) << c.name;
    }
}

// A 304 makes sense only as the answer to a tag. Here none was sent, so it counts as a failure
// with status 304, and the time of the last download is not renewed.
TEST(FeedClient, NotModifiedWithoutATagIsAFailure) {
    const std::string list = sealed(listWith("2.0"));
    const struct {
        std::string name;
        std::optional<std::string> state;
        // The state is written even after this failure: where there was no file, one with an empty
        // record appears.
        std::string written;
    } cases[] = {
        {"no state file", std::nullopt, "{}"},
        {"state without a tag", R"({"lastDownload":700000000})", R"({"lastDownload":700000000})"},
    };
    for (const auto& c : cases) {
        const ClientFolder files;
        files.writeCache(list);
        if (c.state) {
            files.writeState(*c.state);
        }
        const auto fetcher = std::make_shared<ScriptedFetcher>(ScriptedFetcher::replying(304));
        auto client = files.client(fetcher);

        EXPECT_EQ(client.refresh(), FeedFetchResult::failed(FeedProblem::http(304))) << c.name;
        EXPECT_EQ(tagSent(*fetcher), std::nullopt) << c.name;
        EXPECT_EQ(contents(files.state), c.written) << c.name;
        EXPECT_EQ(client.lastDownload(), c.state ? std::optional(startTime) : std::nullopt) << c.name;
        EXPECT_EQ(client.lastProblem(), FeedProblem::http(304)) << c.name;
        EXPECT_EQ(contents(files.cache), list) << c.name;
    }
}

// If the tag were sent without a usable cache, the server could answer 304 and the client would be
// left with no list at all. The cache therefore has to verify first, and a wrong signature,
// damaged text and a deleted file all lead to a request without a tag.
TEST(FeedClient, TagSentOnlyWhileTheCacheVerifies) {
    const struct {
        std::string name;
        std::optional<std::string> cache;
        std::optional<std::string> sent;
    } cases[] = {
        {"cache verifies", sealed(listWith("2.0")), "\"v1\""},
        {"cache signed with another key", sealed(listWith("2.0"), FeedSigning::makeKey()), std::nullopt},
        {"cache damaged", "{\"format\":1", std::nullopt},
        {"cache deleted", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ClientFolder files;
        if (c.cache) {
            files.writeCache(*c.cache);
        }
        files.writeState(R"({"etag":"\"v1\"","lastDownload":700000000})");
        const auto fetcher = std::make_shared<ScriptedFetcher>(ScriptedFetcher::replying(500));
        auto client = files.client(fetcher);

        (void)client.refresh();
        EXPECT_EQ(tagSent(*fetcher), c.sent) << c.name;
        // A tag is expected exactly where the cache can be read, so the one column serves for both
        // checks.
        EXPECT_EQ(client.cached().has_value(), c.sent.has_value()) << c.name;
    }

    // An empty stored tag is a tag too.
    const ClientFolder files;
    // Contrast with a state that has no tag at all: the empty tag is sent as an empty header
    // value, the 304 is accepted as an answer to it, and it is written back still empty.
    files.writeCache(sealed(listWith("2.0")));
    files.writeState(R"({"etag":""})");
    const auto fetcher = std::make_shared<ScriptedFetcher>(ScriptedFetcher::replying(304));
    auto client = files.client(fetcher);
    EXPECT_EQ(client.refresh(), FeedFetchResult::notModified());
    EXPECT_EQ(tagSent(*fetcher), "");
    EXPECT_EQ(contents(files.state), R"({"etag":"","lastDownload":788918400.5})");
}

TEST(FeedClient, UnreadableStateFilesReadAsEmpty) {
    // One bad member spoils the whole record: a good tag beside a time given as text is not used
    // either. 1e300 is a valid JSON number but far beyond the times that can be represented, so it
    // has to be caught before it is converted.
    const std::string unreadable[] = {
        R"({"etag":"\"v1\"","lastDownload":"2026-12-22T00:00:00Z"})",
        R"({"etag":7,"lastDownload":700000000})",
        R"(["etag","\"v1\""])",
        "not json",
        R"({"etag":"\"v1\"","lastDownload":1e300})",
    };
    for (const auto& text : unreadable) {
        const ClientFolder files;
        files.writeCache(sealed(listWith("2.0")));
        files.writeState(text);
        const auto fetcher = std::make_shared<ScriptedFetcher>(ScriptedFetcher::offline());
        auto client = files.client(fetcher);

        EXPECT_EQ(client.lastDownload(), std::nullopt) << text;
        EXPECT_EQ(client.refresh(), FeedFetchResult::failed(FeedProblem::unreachable())) << text;
        EXPECT_EQ(tagSent(*fetcher), std::nullopt) << text;
        // The refresh fails, yet the unreadable text is replaced by an empty record, so the next
        // start reads a well-formed file.
        EXPECT_EQ(contents(files.state), "{}") << text;
    }

    // Members the record does not define are ignored; an integer time and a null member read.
    const ClientFolder files;
    // Both values can be read without a refresh, straight from the files. The missing cache
    // doesn't affect the time.
    files.writeState(R"({"lastDownload":700000000,"etag":null,"other":[1]})");
    const auto client = files.client(std::make_shared<ScriptedFetcher>(ScriptedFetcher::offline()));
    EXPECT_EQ(client.lastDownload(), startTime);
    EXPECT_EQ(client.cached(), std::nullopt);
}

TEST(FeedClient, ACacheThatCannotBeStoredIsMalformed) {
    const ClientFolder files;
    // A plain file takes the name of the folder, so neither the folder nor the cache in it can be
    // created, and storing fails although the download itself was good.
    files.folder.writeFile("Support", "a file where the cache's folder belongs");
    const auto fetcher = std::make_shared<ScriptedFetcher>(
        ScriptedFetcher::replying(200, sealed(listWith("2.1")), {{"ETag", "a"}}));
    auto client = files.client(fetcher);

    EXPECT_EQ(client.refresh(), FeedFetchResult::failed(FeedProblem::malformed()));
    EXPECT_EQ(client.lastProblem(), FeedProblem::malformed());
    EXPECT_EQ(client.cached(), std::nullopt);
    // The time counts downloads that were stored, not answers that arrived, so it stays empty
    // here.
    EXPECT_EQ(client.lastDownload(), std::nullopt);
}

// A list of the largest size is stored and read back; one byte more is not taken at all.
TEST(FeedClient, RefusesAListLargerThanTheCacheCanHold) {
    // Spaces after the envelope don't disturb its parsing or its signature, so a valid list can be
    // brought to an exact size. The size has to exceed that of the envelope, as resize would
    // otherwise cut it off.
    const auto padded = [](std::size_t size) {
        std::string envelope = sealed(listWith("2.1"));
        envelope.resize(size, ' ');
        return envelope;
    };
    // The oversized answer is reported as unreachable, not as malformed, and the list cached
    // before it remains available.
    const struct {
        const char* name;
        std::size_t size;
        FeedFetchResult result;
        std::string cachedVersion;
    } cases[] = {
        {"the largest list", FeedClient::largestList, FeedFetchResult::updated(), "2.1"},
        {"one byte more", FeedClient::largestList + 1, FeedFetchResult::failed(FeedProblem::unreachable()),
         "2.0"},
    };
    for (const auto& c : cases) {
        const ClientFolder files;
        files.writeCache(sealed(listWith("2.0")));
        auto client =
            files.client(std::make_shared<ScriptedFetcher>(ScriptedFetcher::replying(200, padded(c.size))));
        EXPECT_EQ(client.refresh(), c.result) << c.name;
        EXPECT_EQ(client.cached(), listWith(c.cachedVersion)) << c.name;
    }
}

TEST(FeedClient, ProblemClearedBySuccess) {
    const ClientFolder files;
    int calls = 0;
    const std::string body = sealed(listWith("2.1"));
    // The first call gets a 503 and later ones the list. The lambda holds calls and body by
    // reference, so both have to outlive the fetcher.
    const auto fetcher = std::make_shared<ScriptedFetcher>([&](const HTTPRequest& request) {
        return ++calls == 1 ? HTTPResult{"", HTTPResponse(503, *request.url)}
                            : HTTPResult{body, HTTPResponse(200, *request.url)};
    });
    auto client = files.client(fetcher);
    EXPECT_EQ(client.refresh(), FeedFetchResult::failed(FeedProblem::http(503)));
    EXPECT_EQ(client.lastProblem(), FeedProblem::http(503));
    EXPECT_EQ(client.refresh(), FeedFetchResult::updated());
    // The problem describes the latest refresh, so a success removes the one left by the failure
    // before it.
    EXPECT_EQ(client.lastProblem(), std::nullopt);
}

// While a refresh waits for its answer, the other operations run and see the files as they were.
TEST(FeedClient, OtherOperationsRunDuringTheRequest) {
    const ClientFolder files;
    files.writeCache(sealed(listWith("2.0")));
    files.writeState(R"({"etag":"\"v1\"","lastDownload":700000000})");
    // Two promises fix the order of events: the fetcher reports that the request is under way and
    // then waits until the test lets it go on. set_value may be called once per promise, so a
    // second request would throw.
    std::promise<void> requestArrived;
    std::promise<void> release;
    auto released = release.get_future().share();
    const std::string body = sealed(listWith("2.1"));
    const auto fetcher = std::make_shared<ScriptedFetcher>([&](const HTTPRequest& request) {
        requestArrived.set_value();
        released.wait();
        return HTTPResult{body, HTTPResponse(200, *request.url, {{"ETag", "\"v2\""}})};
    });
    auto client = files.client(fetcher);

    auto refresh = std::async(std::launch::async, [&] { return client.refresh(); });
    // From here on refresh is known to be waiting inside the fetcher. If it held a lock that the
    // calls below need, they would block and release would not be reached.
    requestArrived.get_future().wait();
    // These checks must stay EXPECT. An ASSERT that fails would leave the test before release is
    // set, and the future from std::async would then wait in its destructor for a thread that
    // can't finish.
    EXPECT_EQ(client.cached(), listWith("2.0"));
    EXPECT_EQ(client.lastDownload(), startTime);
    EXPECT_EQ(client.lastProblem(), std::nullopt);
    release.set_value();
    EXPECT_EQ(refresh.get(), FeedFetchResult::updated());
    EXPECT_EQ(client.cached(), listWith("2.1"));
    EXPECT_EQ(client.lastDownload(), clockTime);
}

TEST(FeedClient, ExchangeWithAServer) {
    testing::LoopbackServer server;
    // Guards the tag and the body, which both the route's handler and the test use.
    std::mutex mutex;
    std::string servedTag = "\"v1\"";
    std::string servedBody = sealed(listWith("2.0"));
    server.route("/feed.json", [&](const testing::LoopbackRequest& request) {
        const std::lock_guard lock(mutex);
        // A request without the header compares unequal to any tag, so the first one gets the full
        // list.
        if (request.header("If-None-Match") == servedTag) {
            return testing::LoopbackResponse::text("", 304);
        }
        auto response = testing::LoopbackResponse::text(servedBody);
        response.headers.emplace_back("ETag", servedTag);
        return response;
    });
    const ClientFolder files;
    FeedClient client(*URL::parse(server.url("/feed.json")), feedKey().publicKey, files.cache,
                      std::make_shared<URLSessionFetcher>("Tandrel/test", Seconds(10)));

    EXPECT_EQ(client.refresh(), FeedFetchResult::updated());
    EXPECT_EQ(client.refresh(), FeedFetchResult::notModified());
    {
        // The braces give the lock back before the next refresh. If it were still held, the
        // handler would wait for the mutex while the client waited for the handler.
        const std::lock_guard lock(mutex);
        servedTag = "\"v2\"";
        servedBody = sealed(listWith("2.1"));
    }
    EXPECT_EQ(client.refresh(), FeedFetchResult::updated());
    EXPECT_EQ(client.cached(), listWith("2.1"));
    // Sealing an equal list with the same key gives the same bytes, so a new envelope can be
    // compared with the stored file.
    EXPECT_EQ(contents(files.cache), sealed(listWith("2.1")));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3U);
    // The first request has no tag to send. The third still carries "v1", because the 304 before
    // it kept the stored tag; the server has "v2" by then and so sends the new list.
    EXPECT_EQ(requests[0].header("If-None-Match"), std::nullopt);
    EXPECT_EQ(requests[1].header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(requests[2].header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(requests[2].header("User-Agent"), "Tandrel/test");
    // This client was built without the fixed clock, so the time in the state file is not known
    // beforehand and the test looks just for the tag.
    EXPECT_NE(contents(files.state).find(R"("etag":"\"v2\"")"), std::string::npos);
}

} // namespace
} // namespace td
