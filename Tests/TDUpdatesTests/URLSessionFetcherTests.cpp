/*
 * Runs URLSessionFetcher against real servers on loopback addresses. LoopbackServer answers
 * well-formed HTTP by route and records what it received, while RawSocketServer sends exact bytes,
 * or nothing, for broken and stalled answers. Many tests try both forms of the call: the plain
 * one, and the guarded one that takes a redirect policy and a byte limit. Any HTTP status comes
 * back as a result, whereas refusals, broken transfers, time-outs and cancellation all surface as
 * an unreachable error that names the host first asked.
 */
#include "Support/LoopbackServer.hpp"
#include "Support/RawSocketServer.hpp"
#include "TDUpdates/HTTP/URLSessionFetcher.hpp"

#include <fmt/format.h>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace td {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackRequest;
using testing::LoopbackResponse;
using testing::LoopbackServer;
using testing::RawConnection;
using testing::RawSocketServer;

// Shared by the tests, which call it only through its const interface. Its 20 seconds are far
// longer than the waits in the stalling tests, and it is given no authority file, which the TLS
// test relies on.
const URLSessionFetcher fetcher("Tandrel/test", Seconds(20));

// Text that does not parse gives a request without an address instead of failing here.
HTTPRequest get(const std::string& url, std::string method = "GET") {
    return HTTPRequest(URL::parse(url), std::move(method));
}

// Leaves the fetcher's own rules as the only ones that can refuse a hop, so a refusal under this
// policy comes from them.
const RedirectPolicy allowAll = [](const URL&) { return true; };

/// The error a call threw, or none when it returned.
template <class Call>
std::optional<SourceError> failure(const Call& call) {
    try {
        // The result is dropped, since only the error matters to the callers.
        static_cast<void>(call());
    } catch (const SourceError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(URLSessionFetcher, ReturnsEveryStatusWithBodyAndHead) {
    LoopbackServer server;
    for (const int status : {200, 201, 204, 304, 404, 500, 503}) {
        server.route(fmt::format("/{}", status), [status](const LoopbackRequest&) {
            auto response = LoopbackResponse::text(
                status == 204 || status == 304 ? "" : "body " + std::to_string(status), status);
            response.headers.emplace_back("X-Answer", "yes");
            return response;
        });
        // Neither form may turn an error status into an exception. The limit of 1000 is far above
        // the longest body, so it plays no part here.
        for (const bool guarded : {false, true}) {
            const auto request = get(server.url(fmt::format("/{}", status)));
            const HTTPResult result = guarded ? fetcher.data(request, allowAll, 1000) : fetcher.data(request);
            EXPECT_EQ(result.response.status, status);
            EXPECT_EQ(result.body, status == 204 || status == 304 ? "" : "body " + std::to_string(status))
                << status;
            // The header was sent as "X-Answer"; the lookup has to ignore case.
            EXPECT_EQ(result.response.value("x-answer"), "yes") << status;
            EXPECT_EQ(result.response.url.text(), server.url(fmt::format("/{}", status))) << status;
        }
    }
    const HTTPResult head = fetcher.data(get(server.url("/404"), "HEAD"));
    EXPECT_EQ(head.response.status, 404);
    EXPECT_EQ(head.body, "");
    // A HEAD answer has no body but still declares the length a GET would get: "body 404" is 8
    // bytes.
    EXPECT_EQ(head.response.expectedContentLength, 8);
}

// The caller's user agent, even under a lower-case name, gives way to the fetcher's own, and
// Accept-Encoding is not sent at all. The other headers and the body arrive unchanged.
TEST(URLSessionFetcher, SendsMethodBodyAndHeadersButReplacesTheUserAgentAndNoEncoding) {
    LoopbackServer server;
    server.route("/post", [](const LoopbackRequest& request) {
        return LoopbackResponse::text(request.method + " " + request.body);
    });
    HTTPRequest request = get(server.url("/post?a=1&b=x%20y"), "POST");
    request.body = R"({"items":[]})";
    request.headers.set("Content-Type", "application/json");
    request.headers.set("user-agent", "SomethingElse/1.0");
    request.headers.set("Accept-Encoding", "gzip, br");
    request.headers.set("If-None-Match", "\"etag\"");
    const HTTPResult result = fetcher.data(request);
    EXPECT_EQ(result.body, R"(POST {"items":[]})");
    const LoopbackRequest seen = server.requests().at(0);
    EXPECT_EQ(seen.header("User-Agent"), "Tandrel/test");
    EXPECT_EQ(seen.header("Accept-Encoding"), std::nullopt);
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(seen.header("If-None-Match"), "\"etag\"");
    // The server lists the query decoded, so "x%20y" reads "x y"; the address itself went out with
    // its escape.
    EXPECT_EQ(seen.query, (testing::LoopbackFields{{"a", "1"}, {"b", "x y"}}));
}

TEST(URLSessionFetcher, RequestsWithoutAWebAddressFailWithTheirHost) {
    // Requests without a host, the file address among them, report "?". The ftp row keeps the
    // capitals of its host, and the port is left out of the error. Names under .invalid are
    // reserved and never resolve.
    const struct {
        HTTPRequest request;
        const char* host;
    } cases[] = {
        {HTTPRequest(), "?"},
        {get("file:///etc/hosts"), "?"},
        {get("ftp://Files.Example/pub"), "Files.Example"},
        {get("http://127.0.0.1:1/closed"), "127.0.0.1"},
        {get("http://name.invalid/"), "name.invalid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure([&] { return fetcher.data(c.request); }), SourceError::unreachable(c.host))
            << c.host;
        EXPECT_EQ(failure([&] { return fetcher.data(c.request, allowAll, 100); }),
                  SourceError::unreachable(c.host))
            << c.host;
    }
}

TEST(URLSessionFetcher, BodyLimitAllowsExactlyMaxBytes) {
    LoopbackServer server;
    const std::string body(100000, 'b');
    server.route("/sized", [&](const LoopbackRequest&) { return LoopbackResponse::text(body); });
    // Streamed without a declared length, so the limit can be enforced only by counting bytes as
    // they come in. The pieces are 14 of 7000 bytes and a last one of 2000.
    server.route("/chunked", [&](const LoopbackRequest&) {
        LoopbackResponse response;
        response.stream = [&](const testing::LoopbackWriter& write) {
            for (std::size_t offset = 0; offset < body.size(); offset += 7000) {
                // A failed write means that the client has gone, as it does once the limit is
                // passed; the stream then stops.
                if (!write(std::string_view(body).substr(offset, 7000))) {
                    return false;
                }
            }
            return true;
        };
        return response;
    });
    for (const char* path : {"/sized", "/chunked"}) {
        const auto request = get(server.url(path));
        EXPECT_EQ(fetcher.data(request, allowAll, 100000).body, body) << path;
        // One byte less than the body is already too little: the limit is inclusive, and a longer
        // body is an error, not cut short.
        EXPECT_EQ(failure([&] { return fetcher.data(request, allowAll, 99999); }),
                  SourceError::unreachable("127.0.0.1"))
            << path;
        EXPECT_EQ(fetcher.data(request).body, body) << path;
    }
    // A limit of 10 does not refuse a HEAD answer that declares 100,000 bytes, because none of
    // them will be sent.
    EXPECT_EQ(fetcher.data(get(server.url("/sized"), "HEAD"), allowAll, 10).response.expectedContentLength,
              100000);
}

TEST(URLSessionFetcher, DeclaredLengthOverTheLimitIsRefusedBeforeTheBody) {
    // The head declares 11 bytes and the body never comes: only a fetcher that refuses on the head
    // ends before the server gives up.
    std::promise<void> clientLeft;
    RawSocketServer server([&](RawConnection& connection) {
        const std::string head = connection.readRequestHead();
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n");
        // Returns before the stall, since a HEAD answer is complete after its head. It also keeps
        // the promise from being set a second time, which would throw.
        if (head.starts_with("HEAD")) {
            return;
        }
        connection.stall();
        clientLeft.set_value();
    });
    EXPECT_EQ(failure([&] { return fetcher.data(get(server.url("/big")), allowAll, 10); }),
              SourceError::unreachable("127.0.0.1"));
    // Waits for the handler to get past its stall, which shows that the fetcher dropped the
    // connection instead of leaving it open.
    EXPECT_EQ(clientLeft.get_future().wait_for(5s), std::future_status::ready);
    const HTTPResult head = fetcher.data(get(server.url("/big"), "HEAD"), allowAll, 10);
    EXPECT_EQ(head.response.status, 200);
    EXPECT_EQ(head.response.expectedContentLength, 11);
}

TEST(URLSessionFetcher, JudgesEveryHopOfARedirectChainAcrossHosts) {
    LoopbackServer first;
    // A second loopback address makes this server a different host, not merely a different port.
    LoopbackServer second({.address = "127.0.0.2"});
    first.route("/start", [&](const LoopbackRequest&) {
        return LoopbackResponse::redirect(302, second.url("/middle"));
    });
    second.route("/middle", [&](const LoopbackRequest&) {
        return LoopbackResponse::redirect(301, first.url("/end?x=1"));
    });
    first.route("/end", [](const LoopbackRequest&) { return LoopbackResponse::text("arrived"); });

    std::mutex mutex;
    std::vector<std::string> judged;
    // Builds a policy that notes each address it is asked about. The flag is captured by value
    // because the policy outlives this call; the mutex guards the list, whichever thread the
    // policy runs on.
    const auto recording = [&](bool allowSecond) {
        return RedirectPolicy([&, allowSecond](const URL& url) {
            const std::lock_guard lock(mutex);
            judged.push_back(url.text());
            return allowSecond || url.host() != "127.0.0.2";
        });
    };
    const HTTPResult result = fetcher.data(get(first.url("/start")), recording(true), 100);
    EXPECT_EQ(result.body, "arrived");
    EXPECT_EQ(result.response.url.text(), first.url("/end?x=1"));
    // The policy sees the targets of redirects, in order and in full, but not the address first
    // asked for. Coming back to the starting host is judged again.
    EXPECT_EQ(judged, (std::vector<std::string>{second.url("/middle"), first.url("/end?x=1")}));

    judged.clear();
    // The error names the host that was asked first, not the one the policy refused.
    EXPECT_EQ(failure([&] { return fetcher.data(get(first.url("/start")), recording(false), 100); }),
              SourceError::unreachable("127.0.0.1"));
    EXPECT_EQ(judged, std::vector<std::string>{second.url("/middle")});
    // The single request dates from the allowed run above, so the refused run added none: the
    // policy is asked before the connection is made.
    EXPECT_EQ(second.requests().size(), 1u) << "the refused host received nothing";

    // The plain form follows the chain with no policy.
    EXPECT_EQ(fetcher.data(get(first.url("/start"))).body, "arrived");
}

TEST(URLSessionFetcher, TheGuardJudgesTheHostThatIsContacted) {
    LoopbackServer first;
    LoopbackServer second({.address = "127.0.0.2"});
    first.route("/disguised", [&](const LoopbackRequest&) {
        return LoopbackResponse::redirect(302, "http://127.0.0.1\\@" + second.authority() + "/took");
    });
    const RedirectPolicy onlyFirst = [](const URL& url) { return url.host() == "127.0.0.1"; };
    EXPECT_EQ(failure([&] { return fetcher.data(get(first.url("/disguised")), onlyFirst, 100); }),
              SourceError::unreachable("127.0.0.1"));
    EXPECT_TRUE(second.requests().empty());
}

TEST(URLSessionFetcher, ARequestCarryingACredentialNeverLeavesItsOrigin) {
    LoopbackServer first;
    LoopbackServer second({.address = "127.0.0.2"});
    first.route("/away",
                [&](const LoopbackRequest&) { return LoopbackResponse::redirect(307, second.url("/took")); });
    // Same host, different port: this is another origin too and must be refused like another host.
    first.route("/otherPort", [&](const LoopbackRequest&) {
        return LoopbackResponse::redirect(307, "http://127.0.0.1:" + std::to_string(second.port()) + "/took");
    });
    first.route("/near", [](const LoopbackRequest&) { return LoopbackResponse::redirect(307, "/kept"); });
    // Joins the three possible headers, so the answer "secret" means that exactly one of them
    // arrived, with its value intact.
    first.route("/kept", [](const LoopbackRequest& request) {
        return LoopbackResponse::text(request.header("Authorization").value_or("") +
                                      request.header("apikey").value_or("") +
                                      request.header("x-api-key").value_or(""));
    });
    // The last two names differ only in case, since header names must be recognised in any case.
    for (const char* name : {"Authorization", "apikey", "x-api-key", "X-API-KEY"}) {
        HTTPRequest request = get(first.url("/away"), "POST");
        request.headers.set(name, "secret");
        request.body = "{}";
        EXPECT_EQ(failure([&] { return fetcher.data(request); }), SourceError::unreachable("127.0.0.1"))
            << name;
        // A policy that allows everything does not lift this rule.
        EXPECT_EQ(failure([&] { return fetcher.data(request, allowAll, 100); }),
                  SourceError::unreachable("127.0.0.1"))
            << name;
        request.url = URL::parse(first.url("/otherPort"));
        EXPECT_EQ(failure([&] { return fetcher.data(request); }), SourceError::unreachable("127.0.0.1"))
            << name;
        // A redirect within the origin is followed, and the credential goes along.
        request.url = URL::parse(first.url("/near"));
        EXPECT_EQ(fetcher.data(request).body, "secret") << name;
    }
    EXPECT_TRUE(second.requests().empty()) << "the other host received nothing";
}

TEST(URLSessionFetcher, RefusesRedirectsToOtherSchemesAndEndlessChains) {
    LoopbackServer server;
    server.route("/ftp", [](const LoopbackRequest&) {
        return LoopbackResponse::redirect(302, "ftp://127.0.0.1/file");
    });
    server.route("/file", [](const LoopbackRequest&) {
        return LoopbackResponse::redirect(301, "file:///etc/passwd");
    });
    server.route("/bad", [](const LoopbackRequest&) { return LoopbackResponse::redirect(302, "http://"); });
    // Counts down by one redirect per request: "left=11" needs 11 redirects to reach "done" and
    // "left=10" needs 10.
    server.route("/hop", [&](const LoopbackRequest& request) {
        const int left = std::stoi(request.query.at(0).second);
        return left == 0 ? LoopbackResponse::text("done")
                         : LoopbackResponse::redirect(302, "/hop?left=" + std::to_string(left - 1));
    });
    // These fail in both forms of the call, so the checks on scheme, address and chain length do
    // not depend on the policy.
    for (const char* path : {"/ftp", "/file", "/bad", "/hop?left=11"}) {
        EXPECT_EQ(failure([&] { return fetcher.data(get(server.url(path))); }),
                  SourceError::unreachable("127.0.0.1"))
            << path;
        EXPECT_EQ(failure([&] { return fetcher.data(get(server.url(path)), allowAll, 100); }),
                  SourceError::unreachable("127.0.0.1"))
            << path;
    }
    // Ten redirects are still followed; together with the failing 11 this pins the limit exactly.
    EXPECT_EQ(fetcher.data(get(server.url("/hop?left=10"))).body, "done");
}

TEST(URLSessionFetcher, RedirectsRewriteTheMethodAsBrowsersDo) {
    LoopbackServer server;
    for (const int status : {301, 302, 303, 307, 308}) {
        server.route(fmt::format("/{}", status), [status](const LoopbackRequest&) {
            return LoopbackResponse::redirect(status, "/echo");
        });
    }
    server.route("/echo", [](const LoopbackRequest& request) {
        return LoopbackResponse::text(request.method + ":" + request.body);
    });
    // After 301, 302 and 303 a POST goes on as a GET without its body; 307 and 308 repeat the
    // method and the body.
    const struct {
        int status;
        const char* expected;
    } cases[] = {{301, "GET:"}, {302, "GET:"}, {303, "GET:"}, {307, "POST:data"}, {308, "POST:data"}};
    for (const auto& c : cases) {
        HTTPRequest request = get(server.url(fmt::format("/{}", c.status)), "POST");
        request.body = "data";
        EXPECT_EQ(fetcher.data(request).body, c.expected) << c.status;
    }
}

TEST(URLSessionFetcher, NeverSendsCookies) {
    LoopbackServer server;
    server.route("/set", [](const LoopbackRequest&) {
        auto response = LoopbackResponse::redirect(302, "/check");
        response.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
        return response;
    });
    // Answers with the cookie it received, or "none", and sets another one, so the later calls
    // would also reveal a cookie kept from an earlier call.
    server.route("/check", [](const LoopbackRequest& request) {
        auto response = LoopbackResponse::text(request.header("Cookie").value_or("none"));
        response.headers.emplace_back("Set-Cookie", "second=def; Path=/");
        return response;
    });
    // Covers a cookie set within the same redirect chain; the next two cover separate requests in
    // the plain and the guarded form.
    EXPECT_EQ(fetcher.data(get(server.url("/set"))).body, "none");
    EXPECT_EQ(fetcher.data(get(server.url("/check"))).body, "none");
    EXPECT_EQ(fetcher.data(get(server.url("/check")), allowAll, 100).body, "none");
}

TEST(URLSessionFetcher, MalformedAndNonHTTPAnswersAreUnreachable) {
    // In turn: a greeting of another protocol, a status that is no number, a line that never ends,
    // 5 bytes of a declared 10, and no answer at all. The fourth matters most for callers: a body
    // cut short must not pass for a complete one.
    for (const char* answer :
         {"SSH-2.0-OpenSSH_9.2\r\n", "HTTP/1.1 abc Broken\r\n\r\n", "garbage without end",
          "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", ""}) {
        RawSocketServer server([answer](RawConnection& connection) {
            connection.readRequestHead();
            connection.send(answer);
        });
        EXPECT_EQ(failure([&] { return fetcher.data(get(server.url("/"))); }),
                  SourceError::unreachable("127.0.0.1"))
            << answer;
    }
}

TEST(URLSessionFetcher, AnIdleServerEndsInTheTimeOutButASlowBodyDoesNot) {
    // One second is the longest silence allowed, not the longest transfer, as the slow route below
    // shows.
    const URLSessionFetcher quick("Tandrel/test", Seconds(1));
    RawSocketServer silent([](RawConnection& connection) {
        connection.readRequestHead();
        connection.stall();
    });
    // Sends 10 of 100 declared bytes and then goes quiet, so the time-out must also apply once the
    // body has begun.
    RawSocketServer stopsMidBody([](RawConnection& connection) {
        connection.readRequestHead();
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part");
        connection.stall();
    });
    for (const auto* server : {&silent, &stopsMidBody}) {
        EXPECT_EQ(failure([&] { return quick.data(get(server->url("/"))); }),
                  SourceError::unreachable("127.0.0.1"));
    }
    // Gives the request a second of its own, where the shared fetcher would wait 20.
    HTTPRequest ownTimeOut = get(silent.url("/"));
    ownTimeOut.timeout = Seconds(1);
    EXPECT_EQ(failure([&] { return fetcher.data(ownTimeOut); }), SourceError::unreachable("127.0.0.1"));

    LoopbackServer slow;
    slow.route("/slow", [](const LoopbackRequest&) {
        LoopbackResponse response;
        response.stream = [](const testing::LoopbackWriter& write) {
            // Eight pieces 300 ms apart take about 2.4 seconds, more than the time-out, while no
            // single gap comes near one second.
            for (int piece = 0; piece < 8; ++piece) {
                std::this_thread::sleep_for(300ms);
                if (!write("piece ")) {
                    return false;
                }
            }
            return true;
        };
        return response;
    });
    // All 8 pieces of 6 bytes must arrive, 48 in total.
    EXPECT_EQ(quick.data(get(slow.url("/slow"))).body.size(), 8u * 6u);
}

TEST(URLSessionFetcher, CancellationEndsATransferAtOnceAsUnreachable) {
    // Before the head and in the middle of the body; the fetcher's time-out is far away.
    for (const char* head : {"", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nsome of it"}) {
        // Declared before the server whose handler sets it, so that it is destroyed after the
        // server.
        std::promise<void> answered;
        RawSocketServer server([&](RawConnection& connection) {
            connection.readRequestHead();
            connection.send(head);
            answered.set_value();
            connection.stall();
        });
        std::stop_source stop;
        // The call blocks, so it needs a thread of its own. The future is declared after the stop
        // source and the server: its destructor waits for that thread, and so runs before the
        // objects the call uses are gone.
        auto pending = std::async(std::launch::async, [&] {
            return failure(
                [&] { return fetcher.data(get(server.url("/")), allowAll, 5000, stop.get_token()); });
        });
        // Stopping only after the server has answered makes sure that a transfer is under way, not
        // one that has yet to start.
        ASSERT_EQ(answered.get_future().wait_for(10s), std::future_status::ready) << head;
        stop.request_stop();
        // Five seconds are well below the fetcher's 20, so a call that ended only by its time-out
        // would fail here.
        ASSERT_EQ(pending.wait_for(5s), std::future_status::ready) << head;
        EXPECT_EQ(pending.get(), SourceError::unreachable("127.0.0.1")) << head;
    }

    LoopbackServer server;
    std::stop_source already;
    // A token stopped beforehand must prevent the request altogether, so the server sees nothing.
    already.request_stop();
    EXPECT_EQ(failure([&] { return fetcher.data(get(server.url("/")), already.get_token()); }),
              SourceError::unreachable("127.0.0.1"));
    EXPECT_TRUE(server.requests().empty());
}

TEST(URLSessionFetcher, VerifiesTLSAgainstTheTrustedAuthorityOnly) {
    // Declared before the server, which is given a pointer to it and must not outlive it.
    const testing::TestCertificates certificates;
    LoopbackServer server({.certificates = &certificates});
    server.route("/secure", [](const LoopbackRequest&) { return LoopbackResponse::text("over TLS"); });
    const URLSessionFetcher trusting("Tandrel/test", Seconds(20), certificates.authorityFile());
    EXPECT_EQ(trusting.data(get(server.url("/secure"))).body, "over TLS");
    // The same address fails with the shared fetcher, which was not told of the test authority.
    EXPECT_EQ(failure([&] { return fetcher.data(get(server.url("/secure"))); }),
              SourceError::unreachable("127.0.0.1"));
    // A second, unrelated authority: naming an authority file must not make other issuers
    // acceptable.
    const testing::TestCertificates others;
    const URLSessionFetcher trustingOthers("Tandrel/test", Seconds(20), others.authorityFile());
    EXPECT_EQ(failure([&] { return trustingOthers.data(get(server.url("/secure"))); }),
              SourceError::unreachable("127.0.0.1"));
    // The certificate names 127.0.0.1, not this host.
    LoopbackServer unnamed({.address = "127.0.0.3", .certificates = &certificates});
    // The authority is the right one this time, so only the host name check can refuse the
    // connection.
    EXPECT_EQ(failure([&] { return trusting.data(get(unnamed.url("/secure"))); }),
              SourceError::unreachable("127.0.0.3"));
}

} // namespace
} // namespace td

namespace td {
namespace {

TEST(URLSessionFetcher, ReadsInterimAnswersAndSkipsRedirectBodies) {
    RawSocketServer server([](RawConnection& connection) {
        const std::string head = connection.readRequestHead();
        // The blank after the path makes the whole path match, not just its beginning.
        if (head.starts_with("GET /moved ")) {
            connection.send(
                "HTTP/1.1 302 Found\r\nLocation: /interim\r\nX-Hop: first\r\nContent-Length: 21\r\n\r\n"
                "this body is not kept");
        } else {
            // Both answers go out in one piece, so the fetcher has to find where the interim head
            // ends and read on to the final one.
            connection.send("HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\n"
                            "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nfinal");
        }
    });
    const HTTPResult result = fetcher.data(get(server.url("/moved")), allowAll, 100);
    // The 21 bytes of the redirect's body must not be put in front of this one.
    EXPECT_EQ(result.body, "final");
    EXPECT_EQ(result.response.status, 200);
    EXPECT_EQ(result.response.url.text(), server.url("/interim"));
    // Headers of the interim answer and of the redirect must not mix with those of the final
    // answer, and the length is the final 5, not the redirect's 21.
    EXPECT_EQ(result.response.value("X-Interim"), std::nullopt);
    EXPECT_EQ(result.response.value("X-Hop"), std::nullopt);
    EXPECT_EQ(result.response.expectedContentLength, 5);
}

TEST(URLSessionFetcher, ServesManyThreadsAtOnce) {
    LoopbackServer server;
    server.route("/echo", [](const LoopbackRequest& request) {
        return LoopbackResponse::text(request.query.at(0).second);
    });
    std::vector<std::future<bool>> workers;
    for (int thread = 0; thread < 8; ++thread) {
        workers.push_back(std::async(std::launch::async, [&server, thread] {
            // Each thread works on a copy while the others run theirs, so copies must be usable at
            // the same time.
            const URLSessionFetcher copy = fetcher;
            bool allRight = true;
            for (int call = 0; call < 10; ++call) {
                // The text is unique to thread and call, such as "3-7", so an answer delivered to
                // the wrong caller would show.
                const std::string text = std::to_string(thread) + "-" + std::to_string(call);
                const HTTPRequest request = get(server.url("/echo?n=" + text));
                // Even calls use the plain form and odd ones the guarded form, and one mismatch
                // keeps the flag false for good.
                allRight &=
                    (call % 2 == 0 ? copy.data(request) : copy.data(request, allowAll, 100)).body == text;
            }
            return allRight;
        }));
    }
    for (auto& worker : workers) {
        // An exception thrown in a worker comes out again here and fails the test.
        EXPECT_TRUE(worker.get());
    }
}

} // namespace
} // namespace td
