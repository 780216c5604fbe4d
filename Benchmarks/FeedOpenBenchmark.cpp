// Opening a signed version list of 5,000 releases (about 2 MB), against its floor: OpenSSL's
// Ed25519 verification of the payload bytes plus nlohmann-json's parse of the same bytes.

#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The vendors divide the releases evenly, 5,000 / 250 = 20 each. A vendor count above the release
// count would leave some vendors without a product.
constexpr int releaseCount = 5000;
constexpr int vendorCount = 250;

// The parse result is dereferenced unchecked, so the text must be an address that parses. Here it
// is only given addresses put together from fixed patterns and counters.
td::URL url(const std::string& text) {
    return *td::URL::parse(text);
}

// Fills the feed in two passes, vendors first and then releases, whose keys and hosts are derived
// from the same vendor numbering. Everything comes from the loop counters and one fixed date, so
// each run measures the same content; only the signing key differs.
td::Feed largeFeed() {
    using namespace std::chrono;
    const td::Date checked = sys_days{year{2026} / 12 / 21} + hours{6};
    td::Feed feed{1, checked, {}, {}, {}, {}, {}, {}, {}};
    for (int v = 0; v < vendorCount; ++v) {
        const std::string key = "vendor" + std::to_string(v);
        const std::string domain = key + ".example";
        feed.vendors.emplace(key, td::FeedVendor{"Vendor " + std::to_string(v),
                                                 url("https://www." + domain + "/"),
                                                 {domain},
                                                 std::nullopt,
                                                 td::FeedSource::adapter,
                                                 checked,
                                                 checked,
                                                 std::nullopt,
                                                 {"TEAM" + std::to_string(100000 + v)},
                                                 {"cdn." + domain}});
    }
    for (int r = 0; r < releaseCount; ++r) {
        // The remainder deals releases out to vendors in turn: release 251 goes to vendor1 as
        // product251, with version 3.2.1 because 251 % 10 is 1.
        const std::string vendor = "vendor" + std::to_string(r % vendorCount);
        const std::string product = "product" + std::to_string(r);
        const std::string base = "https://www." + vendor + ".example/";
        td::FeedInstaller installer{url("https://cdn." + vendor + ".example/files/" + product + "-3.2." +
                                        std::to_string(r % 10) + ".dmg"),
                                    "Product " + std::to_string(r) + " 3.2.dmg", 40'000'000 + r,
                                    "3f786850e387550fdab836ed7e6dc881de23001b3f786850e387550fdab836ed"};
        // The product number is part of the key and never repeats, so no emplace meets an existing
        // key and all 5,000 releases are kept.
        feed.products.emplace(vendor + "|" + product,
                              td::FeedRelease{"3.2." + std::to_string(r % 10),
                                              url(base + "downloads/" + product),
                                              url(base + "releases/" + product + "/notes"),
                                              td::FeedSource::adapter, checked, std::move(installer)});
        feed.catalogProducts.push_back(vendor + "|" + product);
    }
    return feed;
}

// Inputs shared by the three benchmarks: the sealed envelope for the full opening, and its decoded
// parts for the partial measurements.
struct Fixture {
    td::Bytes publicKey;
    td::Bytes envelope;
    td::Bytes payload;
    td::Bytes signature;

    static const Fixture& shared() {
        // A function-local static is built once, on the first call. Google Benchmark may call a
        // benchmark function several times while settling its iteration count, and this keeps
        // generating and signing the list out of those repeats.
        static const Fixture fixture = [] {
            const auto keys = td::FeedSigning::makeKey();
            Fixture f{keys.publicKey, td::FeedSigning::seal(largeFeed(), keys.privateKey), {}, {}};
            const auto envelope = nlohmann::json::parse(f.envelope);
            // The envelope is JSON that carries payload and signature as Base64 text. Both are
            // decoded here, ahead of any timing, so the floor includes neither the decoding nor
            // the parse of the envelope. The payload stays byte for byte what was signed, which
            // verification depends on.
            f.payload = *td::base64::decoded(envelope["payload"].get<std::string>());
            f.signature = *td::base64::decoded(envelope["signature"].get<std::string>());
            return f;
        }();
        return fixture;
    }
};

void OpenFeed(benchmark::State& state) {
    const Fixture& fixture = Fixture::shared();
    for (auto _ : state) {
        // The feed is local to the loop body, so destroying it counts towards the time as well,
        // just as the parsed JSON does in the floor.
        td::Feed feed = td::FeedSigning::open(fixture.envelope, fixture.publicKey);
        benchmark::DoNotOptimize(feed);
    }
    // Base64 turns every 3 bytes into 4 characters, so the envelope is at least a third larger
    // than the payload.
    state.counters["envelopeBytes"] = static_cast<double>(fixture.envelope.size());
    state.counters["payloadBytes"] = static_cast<double>(fixture.payload.size());
}

// The floor: the signature verified over the payload with OpenSSL, then the payload parsed.
void VerifyAndParseFloor(benchmark::State& state) {
    const Fixture& fixture = Fixture::shared();
    for (auto _ : state) {
        // Key and context are made anew in each iteration, so their setup is part of the floor;
        // the smart pointers free them on the throwing path too.
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, fixture.publicKey.data(),
                                        fixture.publicKey.size()),
            &EVP_PKEY_free);
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                              &EVP_MD_CTX_free);
        // Ed25519 hashes internally, so the digest argument stays null and the whole message goes
        // through the one-shot call. OpenSSL reports a mismatch as 0 and other errors possibly as
        // negative values, hence the comparison with 1 and not a test for nonzero.
        if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
            EVP_DigestVerify(context.get(), fixture.signature.data(), fixture.signature.size(),
                             fixture.payload.data(), fixture.payload.size()) != 1) {
            throw std::runtime_error("the floor's verification failed");
        }
        nlohmann::json json = nlohmann::json::parse(fixture.payload);
        benchmark::DoNotOptimize(json);
    }
}

// Not a floor but where the rest goes: the list's addresses alone made into URL values, which
// opening does and the floor does not.
void AddressesOfTheList(benchmark::State& state) {
    const Fixture& fixture = Fixture::shared();
    const auto payload = nlohmann::json::parse(fixture.payload);
    // The texts are collected before the loop, so that only URL parsing is timed: 3 for each of
    // 5,000 releases plus 1 for each of 250 vendors, 15,250 in all.
    std::vector<std::string> addresses;
    for (const auto& [key, release] : payload["products"].items()) {
        for (const auto* member : {"download", "notes"}) {
            // The payload is const, and operator[] on const JSON does not insert a missing member,
            // so each one read here must exist.
            addresses.push_back(release[member].get<std::string>());
        }
        addresses.push_back(release["installer"]["url"].get<std::string>());
    }
    for (const auto& [key, vendor] : payload["vendors"].items()) {
        addresses.push_back(vendor["website"].get<std::string>());
    }
    for (auto _ : state) {
        for (const auto& address : addresses) {
            auto url = td::URL::parse(address);
            benchmark::DoNotOptimize(url);
        }
    }
    state.counters["addresses"] = static_cast<double>(addresses.size());
}

BENCHMARK(OpenFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressesOfTheList)->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyAndParseFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
