/*
 * Wraps a feed into a signed envelope and opens it again. Opening works from the outside in:
 * envelope, signature, format number, then the feed itself, each with its own error where the
 * cause differs. The signature covers the payload's exact bytes, so the payload is handled as
 * bytes and not as nested JSON.
 */
#include "TDUpdates/FeedSigning.hpp"

#include "TDUpdates/Base64.hpp"
#include "TDUpdates/EnvelopeReader.hpp"
#include "TDUpdates/FeedEncoder.hpp"
#include "TDUpdates/FeedError.hpp"
#include "TDUpdates/FeedJSON.hpp"
#include "TDUpdates/JSONReading.hpp"

#include <nlohmann/json.hpp>

namespace td::FeedSigning {
namespace {

using nlohmann::json;

// Numbers the envelope's layout, independently of `Feed::currentFormat`, which numbers the
// payload's.
constexpr std::int64_t envelopeFormat = 1;

/// The JSON value of `bytes`, or a discarded value when they are not one JSON text.
json parsed(ByteView bytes) {
    return json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// A discarded value from `parsed` is no object either, so text that is not JSON also ends up as
// malformed here.
std::int64_t payloadFormat(const json& payload) {
    try {
        return td::strictjson::integer(
            td::strictjson::requiredMember(td::strictjson::object(payload), "format"));
    } catch (const json::exception&) {
        throw FeedError::malformed();
    }
}

} // namespace

Feed open(ByteView envelopeBytes, ByteView publicKey) {
    const auto envelope = readEnvelope(envelopeBytes);
    if (!envelope) {
        throw FeedError::malformed();
    }
    // Runs before the payload is parsed, so unverified bytes never reach the JSON parser in this
    // function.
    if (!ed25519::verify(publicKey, envelope->payload, envelope->signature)) {
        throw FeedError::badSignature();
    }
    const json payload = parsed(envelope->payload);
    const std::int64_t format = payloadFormat(payload);
    // Checked ahead of the full conversion so that a feed of another format is reported as
    // unsupported, not as malformed because its members differ.
    if (format != Feed::currentFormat) {
        throw FeedError::unsupportedFormat(format);
    }
    try {
        return payload.get<Feed>();
    } catch (const json::exception&) {
        throw FeedError::malformed();
    }
}

Bytes seal(const Feed& feed, ByteView privateKey) {
    if (!ed25519::publicKeyOf(privateKey)) {
        throw FeedError::malformed();
    }
    // Encoded once: the same text is signed and put into the envelope, since a second encoding
    // that differed in one byte would break the signature.
    const std::string payload = FeedEncoder::encoded(json(feed));
    const auto signature = ed25519::sign(privateKey, bytesOf(payload));
    if (!signature) {
        throw FeedError::malformed();
    }
    json envelope = json::object();
    envelope["format"] = envelopeFormat;
    envelope["payload"] = base64::encoded(bytesOf(payload));
    envelope["signature"] = base64::encoded(*signature);
    const std::string text = FeedEncoder::encoded(envelope);
    return Bytes(text.begin(), text.end());
}

KeyPair makeKey() {
    return ed25519::generate();
}

Bytes publicKey(ByteView privateKey) {
    auto key = ed25519::publicKeyOf(privateKey);
    if (!key) {
        throw FeedError::malformed();
    }
    return std::move(*key);
}

} // namespace td::FeedSigning
