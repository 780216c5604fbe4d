/*
 * Covers header fields that ignore letter case, a fetcher that refuses each request, and the
 * checks the fetching interface itself makes around a fetch. For the last, CannedFetcher overrides
 * only the protected fetch, and the public data calls wrap it: the guarded form looks at the final
 * address and the body size once the answer is there. Failures are expected as
 * SourceError::unreachable carrying the host of the request.
 */
#include "TDUpdates/HTTP/HTTPFetching.hpp"
#include "TDUpdates/HTTP/OfflineFetcher.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// Hands the result of the parse on unchecked, so a text that is no address would not be noticed
// here.
HTTPRequest requestFor(const char* text) {
    return HTTPRequest(URL::parse(text));
}

// Fields with the same name are joined with ", " in the order they were added. Setting such a name
// leaves a single field, in the place and with the spelling of the first: "set-cookie" stays
// although "SET-cookie" was set.
TEST(HTTPHeaderFields, MatchesNamesWithoutLetterCase) {
    HTTPHeaderFields fields{{"Content-Type", "text/html"}, {"set-cookie", "a=1"}, {"Set-Cookie", "b=2"}};
    EXPECT_EQ(fields.value("content-type"), "text/html");
    EXPECT_EQ(fields.value("SET-COOKIE"), "a=1, b=2");
    EXPECT_EQ(fields.value("ETag"), std::nullopt);
    fields.set("SET-cookie", "c=3");
    EXPECT_EQ(fields.fields(),
              (std::vector<HTTPHeaderFields::Field>{{"Content-Type", "text/html"}, {"set-cookie", "c=3"}}));
    fields.remove("CONTENT-TYPE");
    EXPECT_FALSE(fields.contains("content-type"));
}

// The host appears in the error as the request wrote it, capitals included. A request without a
// host, be it a file address or one with no address at all, is named "?".
TEST(OfflineFetcher, FailsEveryRequestWithItsHost) {
    const OfflineFetcher fetcher;
    const HTTPFetching& fetching = fetcher;
    const struct {
        HTTPRequest request;
        const char* host;
    } cases[] = {
        {requestFor("https://Feed.Example/v1/list.json"), "Feed.Example"},
        {requestFor("file:///etc/hosts"), "?"},
        {HTTPRequest(), "?"},
    };
    for (const auto& c : cases) {
        try {
            (void)fetching.data(c.request);
            ADD_FAILURE() << c.host;
        } catch (const SourceError& error) {
            EXPECT_EQ(error, SourceError::unreachable(c.host));
        }
        // The guarded form has to fail the same way even though the policy allows each address,
        // since no answer ever arrives that could be judged.
        try {
            (void)fetching.data(
                c.request, [](const URL&) { return true; }, 100);
            ADD_FAILURE() << c.host;
        } catch (const SourceError& error) {
            EXPECT_EQ(error, SourceError::unreachable(c.host));
        }
    }
}

/// Answers every request with a fixed body from a fixed final address.
class CannedFetcher final : public HTTPFetching {
public:
    // The address is kept as text and parsed on each fetch, where the result is dereferenced
    // unchecked, so it has to be a valid one.
    CannedFetcher(std::string finalURL, std::string body)
        : finalURL_(std::move(finalURL)), body_(std::move(body)) {}

protected:
    // The status is 404 on purpose of the checks below: the body comes back all the same, so the
    // status plays no part in what the guarded form refuses.
    HTTPResult fetch(const HTTPRequest&, std::stop_token) const override {
        return {body_, HTTPResponse(404, *URL::parse(finalURL_))};
    }

private:
    std::string finalURL_;
    std::string body_;
};

TEST(HTTPFetching, DefaultGuardedFormJudgesTheFinalAddressAndTheBodySize) {
    const auto onlyA = [](const URL& url) { return url.host() == "a.example"; };
    // A policy that refuses every address is a read that follows no redirect: an answer from the
    // request's own address passes.
    const auto none = [](const URL&) { return false; };
    const CannedFetcher unmoved("https://b.example/start", "hello");
    const HTTPFetching& plain = unmoved;
    // The limit of 5 is exactly the length of "hello", and the final address equals the requested
    // one, so the policy that refuses everything does not stop it.
    EXPECT_EQ(plain.data(requestFor("https://b.example/start"), none, 5).body, "hello");
    const struct {
        const char* name;
        const char* finalURL;
        std::int64_t maxBytes;
        bool fails;
    } cases[] = {
        {"allowed, exactly the limit", "https://a.example/x", 5, false},
        {"allowed, one byte over", "https://a.example/x", 4, true},
        {"final address refused", "https://b.example/x", 100, true},
    };
    // The request goes to a host that is neither of the final ones, so the answer counts as moved
    // and the policy decides. The refused address has a limit of 100, which five bytes cannot
    // exceed, so only the address can be the cause.
    for (const auto& c : cases) {
        const CannedFetcher fetcher(c.finalURL, "hello");
        const HTTPFetching& fetching = fetcher;
        try {
            const HTTPResult result =
                fetching.data(requestFor("https://Caller.example/start"), onlyA, c.maxBytes);
            EXPECT_FALSE(c.fails) << c.name;
            EXPECT_EQ(result.body, "hello") << c.name;
            EXPECT_EQ(result.response.status, 404) << c.name;
        } catch (const SourceError& error) {
            EXPECT_TRUE(c.fails) << c.name;
            // The error names the host that was asked for, not the one that answered.
            EXPECT_EQ(error, SourceError::unreachable("Caller.example")) << c.name;
        }
    }
}

} // namespace
} // namespace td
