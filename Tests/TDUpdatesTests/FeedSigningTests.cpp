/*
 * Exercises the sealing of a feed into a signed JSON envelope and its opening with a public key.
 * Sealing turns the feed into JSON text, signs those bytes with Ed25519 and stores both in base64;
 * opening goes back in a fixed order, and its error tells which step refused. Tests that alter a
 * sealed envelope through changedEnvelope keep the old signature, so they reach the envelope and
 * signature checks. Tests that need a faulty payload to get past the signature sign it themselves
 * through envelope, mostly with the fixed key pair.
 */
#include "FeedFixtures.hpp"
#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/FeedEncoder.hpp"
#include "TDUpdates/VersionList/FeedError.hpp"
#include "TDUpdates/VersionList/FeedJSON.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace td {
namespace {

using nlohmann::json;

// Copies the characters without a closing NUL, so "{" becomes exactly one byte.
Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A fixed signing key, so that sealed envelopes are the same on every run (Ed25519 signatures are
// deterministic). It is the private key of the first test vector of RFC 8032.
const Bytes fixedPrivateKey = *base64::decoded("nWPbaj/6RsK2hTi5vpzfpVAQwQd1YceYdGnqXjlxr8S=");
// Must stay below fixedPrivateKey: objects at namespace scope in one file are initialized in the
// order they are written, and this one is computed from the key above.
const Bytes fixedPublicKey = FeedSigning::publicKey(fixedPrivateKey);

/// An envelope with `payload` signed by `privateKey`, built without the list's encoder.
Bytes envelope(std::string_view payload, const Bytes& privateKey = fixedPrivateKey, json format = 1) {
    // The signature covers the raw payload bytes, not their base64 text and not the envelope's
    // format. That lets a test pass another format and still have a matching signature. The result
    // of sign is dereferenced unchecked, so the key has to be a usable one.
    const json value = {{"format", format},
                        {"payload", base64::encoded(bytesOf(payload))},
                        {"signature", base64::encoded(*ed25519::sign(privateKey, bytesOf(payload)))}};
    return bytes(value.dump());
}

/// The envelope `sealed` with its members changed by `change`.
Bytes changedEnvelope(const Bytes& sealed, const std::function<void(json&)>& change) {
    // The signature is not renewed, so a change to the payload's bytes leaves an envelope that no
    // longer verifies. The dump also writes "/" where seal writes "\/"; both spell the same JSON
    // string, so that difference alone does not matter to the reader.
    json value = json::parse(sealed);
    change(value);
    return bytes(value.dump());
}

// Returns the base64 text as JSON reads it, with "\/" already turned back into "/", so it can be
// cut up and put into another envelope.
std::string envelopePayloadText(const Bytes& sealed) {
    return json::parse(sealed)["payload"].get<std::string>();
}

// The signature of the sample list's text with the fixed key, as the envelope writes it.
constexpr std::string_view expectedSignature =
    R"(yOi6zIlUq14teBf0oJj9Ehc9ZvDmL5EPrRLtLn6kCMm0\/tZbnABaD73l\/o7EVyEFcmvNa8kbb2wFOKhWE\/GKBw==)";

// Gives only the payload text; envelope has to sign it afterwards. The dump is compact and orders
// members by name, so the text need not match the sample byte for byte even when nothing was
// changed.
std::string payloadWith(const std::function<void(json&)>& change) {
    json value = json::parse(fixtures::sampleFeedJSON);
    change(value);
    return value.dump();
}

// Compares the sealed bytes with a literal envelope, so a change in member order, spacing, slash
// escaping or the feed's own encoding shows up here, even one that open would still accept.
TEST(FeedSigning, SealsThePinnedEnvelope) {
    const Bytes sealed = FeedSigning::seal(fixtures::sampleFeed(), fixedPrivateKey);
    // The expected payload is the base64 of the sample text with a backslash before each slash.
    // For "a/b" the slash is found at 1, the insertion gives "a\/b" with the slash now at 2, and
    // the search goes on from 3. Starting again at slash + 1 would find the same slash for ever.
    std::string payload = base64::encoded(bytesOf(fixtures::sampleFeedJSON));
    for (std::size_t slash = payload.find('/'); slash != std::string::npos;
         slash = payload.find('/', slash + 2)) {
        payload.insert(slash, 1, '\\');
    }
    EXPECT_EQ(textOf(sealed), R"({"format":1,"payload":")" + payload + R"(","signature":")" +
                                  std::string(expectedSignature) + R"("})");
}

// Uses a newly made key pair, so the round trip does not rest on the fixed key alone. It also
// checks that the public key can be derived again from the private one.
TEST(FeedSigning, SealedListsOpenWithTheMatchingKey) {
    const auto [privateKey, publicKey] = FeedSigning::makeKey();
    ASSERT_EQ(publicKey.size(), 32U);
    EXPECT_EQ(FeedSigning::publicKey(privateKey), publicKey);

    // Equality after the round trip also shows that the sample's dates lie on whole seconds, which
    // the second half of this test builds on.
    Feed feed = fixtures::sampleFeed();
    EXPECT_EQ(FeedSigning::open(FeedSigning::seal(feed, privateKey), publicKey), feed);

    // Dates are written to the second: a fraction does not come back.
    const Feed whole = feed;
    // Moves two dates off the whole second by very different amounts, 750 milliseconds and one
    // microsecond. Both have to come back cut down to the second and not rounded: 750 milliseconds
    // rounded to the nearest second would add one, and the result would differ from the copy taken
    // before.
    feed.generatedAt += std::chrono::milliseconds(750);
    feed.vendors.at("arbor").lastOK = *feed.vendors.at("arbor").lastOK + std::chrono::microseconds(1);
    EXPECT_EQ(FeedSigning::open(FeedSigning::seal(feed, privateKey), publicKey), whole);
}

// Pins the order of the checks in open. The envelope's JSON, its member types and its base64 come
// first and give malformed; then key and signature give badSignature; then the payload's format
// gives unsupportedFormat; and the rest of the payload gives malformed again. Cases with two
// faults at once show which one wins: bad base64 with a short key is malformed, and format 2 under
// another key is badSignature.
TEST(FeedSigning, OpeningFailsInTheOrderOfItsSteps) {
    const Bytes sealed = FeedSigning::seal(fixtures::sampleFeed(), fixedPrivateKey);
    const Bytes otherKey = FeedSigning::makeKey().publicKey;
    // Keys one byte too short and one byte too long. Both count as a signature that does not
    // match, not as a malformed list.
    const Bytes shortKey(fixedPublicKey.begin(), fixedPublicKey.end() - 1);
    Bytes longKey = fixedPublicKey;
    longKey.push_back(0);
    const auto malformed = FeedError::malformed();
    const auto badSignature = FeedError::badSignature();
    // These helpers return the change itself for changedEnvelope to apply. Name and value are
    // captured by copy because the outer call has ended by the time the change runs.
    const auto member = [](const char* name, json value) {
        return [name, value](json& envelope) { envelope[name] = value; };
    };
    const auto without = [](const char* name) { return [name](json& envelope) { envelope.erase(name); }; };
    // Flips the lowest bit of the middle byte and encodes again, so the base64 stays valid and
    // only the signature check can object.
    const auto changedPayloadByte = [&](json& envelope) {
        Bytes payload = *base64::decoded(envelope["payload"].get<std::string>());
        payload[payload.size() / 2] ^= 0x01;
        envelope["payload"] = base64::encoded(payload);
    };
    // Writes the same JSON value with line breaks and an indent of one. The payload means the same
    // but its bytes differ, which shows that the signature is bound to the bytes and not to the
    // value.
    const auto reencodedPayload = [&](json& envelope) {
        const Bytes payload = *base64::decoded(envelope["payload"].get<std::string>());
        envelope["payload"] = base64::encoded(bytesOf(json::parse(payload).dump(1)));
    };
    // Puts in text as it stands, without encoding it, for the cases where the base64 itself is at
    // fault.
    const auto payloadText = [](std::string text) {
        return [text](json& envelope) { envelope["payload"] = text; };
    };
    // Real payload text for the line break and trailing space cases, so that the added character
    // is the only fault in it.
    const std::string payload = envelopePayloadText(sealed);

    struct Case {
        const char* name;
        Bytes envelope;
        Bytes key;
        // FeedError carries the format number for unsupportedFormat, so the comparison tells
        // format 2 from format -1.
        FeedError expected;
    };
    // Base64 is read strictly: missing padding, white space, data after the padding and the URL
    // alphabet are each malformed. A signature that decodes properly but has the wrong length,
    // such as 63 bytes or none, gets as far as the signature check and is a badSignature.
    const Case cases[] = {
        {"another public key", sealed, otherKey, badSignature},
        {"a public key of 31 bytes", sealed, shortKey, badSignature},
        {"a public key of 33 bytes", sealed, longKey, badSignature},
        {"no public key", sealed, {}, badSignature},
        {"one changed payload byte", changedEnvelope(sealed, changedPayloadByte), fixedPublicKey,
         badSignature},
        {"the payload re-encoded", changedEnvelope(sealed, reencodedPayload), fixedPublicKey, badSignature},
        {"a signature of 63 bytes",
         changedEnvelope(sealed, member("signature", base64::encoded(Bytes(63, 1)))), fixedPublicKey,
         badSignature},
        {"an empty signature", changedEnvelope(sealed, member("signature", "")), fixedPublicKey,
         badSignature},
        {"not JSON", bytes("feed"), fixedPublicKey, malformed},
        {"no bytes", {}, fixedPublicKey, malformed},
        {"not JSON, with a short key", bytes("{"), shortKey, malformed},
        {"an array", bytes("[1]"), fixedPublicKey, malformed},
        {"without signature", changedEnvelope(sealed, without("signature")), fixedPublicKey, malformed},
        {"without payload", changedEnvelope(sealed, without("payload")), fixedPublicKey, malformed},
        {"without format", changedEnvelope(sealed, without("format")), fixedPublicKey, malformed},
        {"format a text", changedEnvelope(sealed, member("format", "1")), fixedPublicKey, malformed},
        {"format with a fraction", changedEnvelope(sealed, member("format", 1.5)), fixedPublicKey, malformed},
        {"signature a number", changedEnvelope(sealed, member("signature", 7)), fixedPublicKey, malformed},
        {"payload null", changedEnvelope(sealed, member("payload", nullptr)), fixedPublicKey, malformed},
        {"payload without padding", changedEnvelope(sealed, payloadText("Zm9vYg")), fixedPublicKey,
         malformed},
        {"payload with a line break",
         changedEnvelope(sealed, payloadText(payload.substr(0, 8) + "\n" + payload.substr(8))),
         fixedPublicKey, malformed},
        {"payload with a trailing space", changedEnvelope(sealed, payloadText(payload + " ")), fixedPublicKey,
         malformed},
        {"payload after its padding", changedEnvelope(sealed, payloadText("Zg==Zg==")), fixedPublicKey,
         malformed},
        {"payload in the URL alphabet", changedEnvelope(sealed, payloadText("Zm-_")), fixedPublicKey,
         malformed},
        {"signature without padding",
         changedEnvelope(sealed,
                         [](json& e) {
                             // A signature of 64 bytes takes 88 base64 characters, the last two of
                             // them "==". Dropping two leaves the data whole and removes only the
                             // padding.
                             std::string s = e["signature"];
                             e["signature"] = s.substr(0, s.size() - 2);
                         }),
         fixedPublicKey, malformed},
        {"bad base64, with a short key", changedEnvelope(sealed, payloadText("Zm9vYg")), shortKey, malformed},
        {"payload format 2", envelope(payloadWith([](json& j) { j["format"] = 2; })), fixedPublicKey,
         FeedError::unsupportedFormat(2)},
        {"payload format 2 without vendors", envelope(payloadWith([](json& j) {
             // With both faults present the format is reported. A list in a newer format may well
             // lack members this reader expects, so the format has to be looked at before the
             // vendors.
             j["format"] = 2;
             j.erase("vendors");
         })),
         fixedPublicKey, FeedError::unsupportedFormat(2)},
        {"payload format 2, another key", envelope(payloadWith([](json& j) { j["format"] = 2; })), otherKey,
         badSignature},
        {"payload format -1", envelope(R"({"format":-1})"), fixedPublicKey, FeedError::unsupportedFormat(-1)},
        {"payload format 1 without vendors", envelope(payloadWith([](json& j) { j.erase("vendors"); })),
         fixedPublicKey, malformed},
        {"payload format a text", envelope(payloadWith([](json& j) { j["format"] = "2"; })), fixedPublicKey,
         malformed},
        {"payload without format", envelope(R"({"vendors":{}})"), fixedPublicKey, malformed},
        {"payload not JSON", envelope("{\"format\":1,"), fixedPublicKey, malformed},
        {"payload an array", envelope("[1]"), fixedPublicKey, malformed},
        {"payload empty", envelope(""), fixedPublicKey, malformed},
    };
    // An exception of another type is not caught here and fails the test, so open has to report
    // each of these inputs as a FeedError.
    for (const auto& c : cases) {
        try {
            FeedSigning::open(c.envelope, c.key);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const FeedError& error) {
            EXPECT_EQ(error, c.expected) << c.name << ": " << error.what() << " " << error.format();
        }
    }
}

// The envelope's format must be present and an integer, as the cases above show, but its value is
// not compared with 1. Only the format inside the payload, which the signature covers, decides
// whether the list can be read.
TEST(FeedSigning, TheEnvelopesOwnFormatAndExtraMembersAreNotJudged) {
    const Feed feed = fixtures::sampleFeed();
    EXPECT_EQ(FeedSigning::open(envelope(fixtures::sampleFeedJSON, fixedPrivateKey, 7), fixedPublicKey),
              feed);
    // The added member lies outside the signed bytes, so the old signature still matches.
    const Bytes withExtra = changedEnvelope(FeedSigning::seal(feed, fixedPrivateKey), [](json& e) {
        e["note"] = {{"any", "thing"}};
    });
    EXPECT_EQ(FeedSigning::open(withExtra, fixedPublicKey), feed);
}

// Once the signature matches, the payload must be accepted or refused as nlohmann-json would do
// it, including inputs that a faster or stricter parser could treat otherwise. Members the feed
// does not know are ignored, yet they still have to be readable: an integer of thirty digits
// becomes a double and passes, while 1e400 fits no double and makes the whole payload malformed.
TEST(FeedSigning, AVerifiedPayloadIsReadAsNlohmannJSONReadsIt) {
    // The searched text has to occur in the sample. If it does not, find gives npos and replace
    // throws std::out_of_range, so a changed sample stops the test and cannot leave a case
    // unedited.
    const auto edited = [](std::string_view from, std::string_view to) {
        std::string text = fixtures::sampleFeedJSON;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const auto withExtra = [&](std::string_view value) {
        return edited(R"({"apps")", R"({"extra":)" + std::string(value) + R"(,"apps")");
    };
    // Size and status are put in as text and not through a JSON value, because the spelling is
    // what is tested: 5.24288e7 equals the sample's 52428800, but a number with an exponent is not
    // read as an integer.
    const auto withSize = [&](std::string_view size) {
        return edited("\"size\":52428800", "\"size\":" + std::string(size));
    };
    const auto withStatus = [&](std::string_view status) {
        return edited("\"status\":503", "\"status\":" + std::string(status));
    };
    const Feed sample = fixtures::sampleFeed();
    // "-0" is an integer and reads as 0, so it has to give a size of zero and not an error.
    Feed sizeZero = sample;
    sizeZero.products.at("arbor|verb").installer->size = 0;
    // The status is a signed 64-bit number. 9223372036854775807 is its largest value; one more
    // would still fit an unsigned integer but is refused.
    Feed widestStatus = sample;
    widestStatus.vendors.at("arbor").failure =
        SourceError::http(std::numeric_limits<std::int64_t>::max(), "arbor.example");
    const std::size_t deep = 2000;

    struct Case {
        const char* name;
        std::string payload;
        std::optional<Feed> expected; // none: malformed
    };
    const Case cases[] = {
        {"after a byte-order mark", "\xEF\xBB\xBF" + fixtures::sampleFeedJSON, sample},
        {"ended by a NUL byte", fixtures::sampleFeedJSON + std::string("\0\xff", 2), sample},
        {"an unknown member with an integer beyond 64 bits", withExtra("123456789012345678901234567890"),
         sample},
        {"an unknown member nested deeper than the parser goes",
         withExtra(std::string(deep, '[') + std::string(deep, ']')), sample},
        {"an unknown member with a number beyond a double", withExtra("1e400"), std::nullopt},
        {"an installer size of -0", withSize("-0"), sizeZero},
        {"an installer size written with an exponent", withSize("5.24288e7"), std::nullopt},
        {"an installer size beyond 64 bits", withSize("18446744073709551616"), std::nullopt},
        {"a failure status of the largest integer", withStatus("9223372036854775807"), widestStatus},
        {"a failure status beyond 64 signed bits", withStatus("9223372036854775808"), std::nullopt},
        {"a failure status beyond 64 bits", withStatus("18446744073709551616"), std::nullopt},
        {"a failure status written with an exponent", withStatus("5.03e2"), std::nullopt},
    };
    for (const auto& c : cases) {
        try {
            // The payload is signed with the fixed key, so a failure here comes from reading it
            // and not from the signature.
            const Feed feed = FeedSigning::open(envelope(c.payload), fixedPublicKey);
            EXPECT_EQ(std::optional<Feed>(feed), c.expected) << c.name;
        } catch (const FeedError& error) {
            // An error is right only where no feed is expected, and then it has to be malformed.
            EXPECT_FALSE(c.expected) << c.name << ": " << error.what();
            EXPECT_EQ(error, FeedError::malformed()) << c.name;
        }
    }
}

TEST(FeedSigning, AnUnverifiedPayloadIsNeverParsed) {
    // Nested a million levels deep and cut off: a recursive parser would run out of stack on it.
    const std::string hostile = std::string(1'000'000, '[') + "{\"format\":1";
    // Turns the outcome into a value that can be compared. A list that opens gives
    // unsupportedFormat(0), which neither expectation below accepts, so an unexpected success
    // fails the test.
    const auto open = [](const Bytes& sealed) {
        try {
            FeedSigning::open(sealed, fixedPublicKey);
        } catch (const FeedError& error) {
            return error;
        }
        return FeedError::unsupportedFormat(0);
    };
    // The same payload signed by a key that does not belong to fixedPublicKey. Had it been parsed
    // before the check, the result would be malformed or a crash; badSignature shows that the
    // check came first.
    EXPECT_EQ(open(envelope(hostile, FeedSigning::makeKey().privateKey)), FeedError::badSignature());
    // Signed with the right key it is read, and fails as malformed.
    EXPECT_EQ(open(envelope(hostile)), FeedError::malformed());
}

// An Ed25519 private key is 32 bytes here. The lengths cover none, one too few, one too many, and
// 64, the size some libraries use for a private key stored together with its public key. Sealing
// and deriving the public key must both refuse them.
TEST(FeedSigning, UnusablePrivateKeysAreMalformed) {
    for (const std::size_t length : {0U, 31U, 33U, 64U}) {
        const Bytes key(length, 7);
        try {
            FeedSigning::seal(fixtures::sampleFeed(), key);
            ADD_FAILURE() << length << " bytes: sealed";
        } catch (const FeedError& error) {
            EXPECT_EQ(error, FeedError::malformed()) << length;
        }
        EXPECT_THROW(FeedSigning::publicKey(key), FeedError) << length;
    }
}

// The byte 0xFF occurs nowhere in valid UTF-8, so the encoder cannot write this product name. Its
// nlohmann type_error passes through seal unchanged, so a caller that catches only FeedError does
// not catch this case.
TEST(FeedSigning, TextThatIsNotUTF8FailsSealingWithTheEncodersError) {
    Feed feed = fixtures::sampleFeed();
    feed.catalogProducts.push_back("arbor|\xff");
    EXPECT_THROW(FeedSigning::seal(feed, fixedPrivateKey), nlohmann::json::type_error);
}

} // namespace
} // namespace td
