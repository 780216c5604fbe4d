/*
 * Checks how products are picked from a report for submission, how they are written as JSON and
 * how they are posted in batches. Selection and JSON are tested on plain values, and batching and
 * failures run against a scripted fetcher that records its requests. The last two tests send
 * through the URL session fetcher to loopback servers, so headers and redirects are judged from
 * the receiving side. The sender signals failure by throwing a SourceError, so the tests look at
 * the recorded requests and the caught error.
 */
#include "ReportFixtures.hpp"
#include "ScriptedFetcher.hpp"
#include "Support/LoopbackServer.hpp"
#include "TDApp/Updates/SubmissionSender.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDUpdates/HTTP/URLSessionFetcher.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

using namespace fixtures;
using testing::ScriptedFetcher;

// Shared by the requests and by the checks that search error texts for it.
const std::string anonKey = "eyJhbGciOiJIUzI1NiJ9.test-token.signature";

// The vendor key is the part of the ID before the bar: "acme|known" gives "acme". For an ID
// without a bar, find returns npos and substr takes the whole ID.
ProductUpdate row(const std::string& productID, UpdateState state) {
    ProductUpdate update;
    update.productID = productID;
    update.vendorKey = productID.substr(0, productID.find('|'));
    update.state = state;
    return update;
}

TEST(SubmissionSender, Candidates) {
    // Two brands have the ID acme and both hold acme|delay-2. The first one counts: the result
    // below has the name "Delay 2" and not "Shadowed".
    const Catalog catalog{
        {
            brand("acme", {product("acme", "delay-2", "Delay 2",
                                   {{PluginFormat::vst3, "2.0.1 beta", BundleState::active, "com.b.x"},
                                    {PluginFormat::au, "2.0", BundleState::active, "com.a.x"},
                                    {PluginFormat::clap, "2.0", BundleState::active, "com.a.x"},
                                    {PluginFormat::vst, "1.0", BundleState::unused, "com.0.x"}}),
                           product("acme", "bare", "Bare", {{PluginFormat::aax, std::nullopt}}),
                           product("acme", "sent", "1.0"), product("acme", "known", "1.0")}),
            brand(std::string(VendorResolver::unknown), {product("unknown", "odd", "1.0")}),
            brand("acme", {product("acme", "delay-2", "Shadowed", {{PluginFormat::au, "9"}})}),
        },
        {},
        {}};
    // Four rows are each left out for a different reason: known is in the state notFound, sent is
    // in the set passed below, odd belongs to the unknown vendor, and ghost has no product in the
    // catalog. That leaves bare and delay-2.
    UpdateReport report;
    report.products = {
        row("acme|known", UpdateState::notFound),     row("acme|bare", UpdateState::notInCatalog),
        row("acme|sent", UpdateState::notInCatalog),  row("unknown|odd", UpdateState::notInCatalog),
        row("acme|ghost", UpdateState::notInCatalog), row("acme|delay-2", UpdateState::notInCatalog)};

    const auto items = SubmissionSender::candidates(report, catalog, {"acme|sent"});
    // The entry for delay-2 is summed up from its three active files. "2.0.1 beta" is the highest
    // version and is sent as "2.0.1", and the formats come in a fixed order rather than that of
    // the files. The unused VST file adds neither its format nor its bundle ID com.0.x. The items
    // follow the report's order, while the catalog lists delay-2 before bare.
    EXPECT_EQ(items,
              (std::vector<SubmissionItem>{
                  {"acme", "acme Brand", "bare", "Bare", std::nullopt, {"AAX"}, std::nullopt},
                  {"acme", "acme Brand", "delay-2", "Delay 2", "com.a.x", {"AU", "VST3", "CLAP"}, "2.0.1"},
              }));
    EXPECT_TRUE(
        SubmissionSender::candidates(report, catalog, {"acme|bare", "acme|delay-2", "acme|sent"}).empty());
    EXPECT_TRUE(SubmissionSender::candidates(UpdateReport{}, catalog, {}).empty());
}

TEST(SubmissionItem, JSONForm) {
    const SubmissionItem item{"acme",       "Acme",         "delay-2",   "Delay 2",
                              std::nullopt, {"AU", "VST3"}, std::nullopt};
    // ordered_json keeps the order in which fields are inserted, so comparing the text also pins
    // the order of the fields. Missing values are written as null and not dropped.
    const nlohmann::ordered_json json = item;
    EXPECT_EQ(json.dump(),
              R"({"vendor_key":"acme","vendor_name":"Acme","product_key":"delay-2",)"
              R"("product_name":"Delay 2","bundle_id":null,"formats":["AU","VST3"],"version":null})");
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<SubmissionItem>(), item);
    const auto full =
        nlohmann::json::parse(R"({"vendor_key":"a","vendor_name":"A","product_key":"p",)"
                              R"("product_name":"P","bundle_id":"com.a.p","formats":[],"version":"1"})")
            .get<SubmissionItem>();
    EXPECT_EQ(full, (SubmissionItem{"a", "A", "p", "P", "com.a.p", {}, "1"}));
    // Reading is more lenient than writing: an absent bundle_id or version counts as null.
    EXPECT_EQ(nlohmann::json::parse(R"({"vendor_key":"a","vendor_name":"A","product_key":"p",)"
                                    R"("product_name":"P","formats":["AU"]})")
                  .get<SubmissionItem>(),
              (SubmissionItem{"a", "A", "p", "P", std::nullopt, {"AU"}, std::nullopt}));
    // The formats field is required. A product without formats has to give an empty list, as the
    // full form above does.
    EXPECT_THROW((void)nlohmann::json::parse(R"({"vendor_key":"a","vendor_name":"A","product_key":"p",)"
                                             R"("product_name":"P"})")
                     .get<SubmissionItem>(),
                 nlohmann::json::exception);
}

// The keys run p0, p1, p2 and so on, so a lost, repeated or reordered item shows when the keys are
// compared.
std::vector<SubmissionItem> numberedItems(std::size_t count) {
    std::vector<SubmissionItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back({"acme", "Acme", fmt::format("p{}", i), "P", std::nullopt, {"VST3"}, "1.0"});
    }
    return items;
}

// at() throws when a field is absent, so a body of another shape fails the test instead of giving
// an empty list.
std::vector<std::string> productKeysIn(const std::string& body) {
    std::vector<std::string> keys;
    const auto json = nlohmann::json::parse(body);
    for (const auto& item : json.at("items")) {
        keys.push_back(item.at("product_key").get<std::string>());
    }
    return keys;
}

TEST(SubmissionSender, SendsInBatchesAndStopsAtTheFirstFailure) {
    const auto endpoint = url("https://backend.maker.invalid/rest/v1/rpc/tandrel_submit_plugins");
    const auto items = numberedItems(450);

    const ScriptedFetcher accepting(ScriptedFetcher::replying(204));
    SubmissionSender::send(items, endpoint, anonKey, accepting);
    const auto sent = accepting.requests();
    // 450 items at up to 200 a request make 200 + 200 + 50. This has to be an assertion that stops
    // the test, because the loop uses its index to read an array of three sizes.
    ASSERT_EQ(sent.size(), 3U);
    std::vector<std::string> all;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto keys = productKeysIn(sent[i].body);
        EXPECT_EQ(keys.size(), (std::array<std::size_t, 3>{200, 200, 50})[i]);
        all.insert(all.end(), keys.begin(), keys.end());
        EXPECT_EQ(sent[i].method, "POST");
        EXPECT_EQ(sent[i].url, endpoint);
        EXPECT_EQ(sent[i].timeout, Seconds(60));
        EXPECT_EQ(sent[i].headers.fields(), (HTTPHeaderFields{{"apikey", anonKey},
                                                              {"Authorization", "Bearer " + anonKey},
                                                              {"content-type", "application/json"}})
                                                .fields());
    }
    // Joined over all batches, the keys must equal the input in its order, so nothing is lost or
    // doubled at a batch boundary.
    std::vector<std::string> expected;
    for (const auto& item : items) {
        expected.push_back(item.productKey);
    }
    EXPECT_EQ(all, expected);

    int calls = 0;
    // The counter numbers the requests from 1: the first gets 200 and the second 500. A third
    // would get 200 again, so only the count of recorded requests shows that sending stopped.
    const ScriptedFetcher failingSecond([&](const HTTPRequest& request) {
        return HTTPResult{"", HTTPResponse(++calls == 2 ? 500 : 200, *request.url)};
    });
    try {
        SubmissionSender::send(items, endpoint, anonKey, failingSecond);
        // Reached only when send returns normally; without it a missing error would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const SourceError& error) {
        // The error carries the status and the bare host, and its text must not contain the key,
        // since error texts can end up on screen or in a log.
        EXPECT_EQ(error, SourceError::http(500, "backend.maker.invalid"));
        EXPECT_EQ(std::string(error.what()).find(anonKey), std::string::npos);
    }
    EXPECT_EQ(failingSecond.requests().size(), 2U);

    // A failure to connect ends the run like a bad status does. The fetcher records a request
    // before it answers, so the failed one is counted.
    const ScriptedFetcher offline(ScriptedFetcher::offline());
    EXPECT_THROW(SubmissionSender::send(items, endpoint, anonKey, offline), SourceError);
    EXPECT_EQ(offline.requests().size(), 1U);

    // An empty list sends no request at all, not one with an empty batch.
    const ScriptedFetcher unused(ScriptedFetcher::replying(200));
    SubmissionSender::send({}, endpoint, anonKey, unused);
    EXPECT_TRUE(unused.requests().empty());
}

TEST(SubmissionSender, RequestAsTheServerSeesIt) {
    testing::LoopbackServer server;
    server.route("/rest/v1/rpc/tandrel_submit_plugins",
                 [](const testing::LoopbackRequest&) { return testing::LoopbackResponse::text("", 204); });
    // A real exchange also covers what the fetcher adds by itself, such as the user agent checked
    // below.
    const URLSessionFetcher fetcher("Tandrel/1.0", Seconds(10));
    const SubmissionItem item{"acme", "Acme", "bare", "Bare", std::nullopt, {"AAX"}, std::nullopt};

    SubmissionSender::send({item}, *URL::parse(server.url("/rest/v1/rpc/tandrel_submit_plugins")), anonKey,
                           fetcher);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    const auto& request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("apikey"), anonKey);
    EXPECT_EQ(request.header("Authorization"), "Bearer " + anonKey);
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), "Tandrel/1.0");
    EXPECT_EQ(request.header("Cookie"), std::nullopt);
    // The items are wrapped in an object under "items", and absent values travel as null.
    EXPECT_EQ(request.body, R"({"items":[{"vendor_key":"acme","vendor_name":"Acme","product_key":"bare",)"
                            R"("product_name":"Bare","bundle_id":null,"formats":["AAX"],"version":null}]})");
}

// The access token goes to the endpoint's host only: a redirect elsewhere is not followed.
TEST(SubmissionSender, TokenNeverFollowsARedirectToAnotherHost) {
    // Listens on a loopback address of its own, so the redirect leads to a different host and not
    // merely to a different port.
    testing::LoopbackServer other({.address = "127.0.0.2"});
    other.route("/collect",
                [](const testing::LoopbackRequest&) { return testing::LoopbackResponse::text("", 200); });
    testing::LoopbackServer backend;
    backend.route("/submit", [&](const testing::LoopbackRequest&) {
        // Status 307 asks the client to repeat the same method and body, so following it would
        // deliver the whole POST to the other server.
        return testing::LoopbackResponse::redirect(307, other.url("/collect"));
    });
    const URLSessionFetcher fetcher("Tandrel/1.0", Seconds(10));

    try {
        SubmissionSender::send(numberedItems(1), *URL::parse(backend.url("/submit")), anonKey, fetcher);
        ADD_FAILURE() << "no error";
    } catch (const SourceError& error) {
        // The refused redirect comes out as unreachable, not as an HTTP error with status 307.
        EXPECT_EQ(error.kind(), SourceError::Case::unreachable);
        EXPECT_EQ(std::string(error.what()).find(anonKey), std::string::npos);
    }
    // One request here and none at the other server: the redirect was received, not followed and
    // not retried.
    EXPECT_EQ(backend.requests().size(), 1U);
    EXPECT_TRUE(other.requests().empty());
}

} // namespace
} // namespace td
