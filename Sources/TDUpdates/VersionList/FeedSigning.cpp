/*
 * Turns a list into a signed envelope and back. seal() encodes the list once, signs that text and
 * wraps both in base64; open() goes the other way, from envelope to signature check to parsing,
 * and each step runs only if the one before succeeded. JSON exceptions met while decoding a
 * payload become FeedError.
 */
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/EnvelopeReader.hpp"
#include "TDUpdates/VersionList/FeedDecoding.hpp"
#include "TDUpdates/VersionList/FeedEncoder.hpp"
#include "TDUpdates/VersionList/FeedError.hpp"
#include "TDUpdates/VersionList/FeedJSON.hpp"
#include "TDUpdates/VersionList/JSONReading.hpp"
#include "TDUpdates/VersionList/ListDocument.hpp"

#include <nlohmann/json.hpp>

namespace td::FeedSigning {
namespace {

using nlohmann::json;

// The envelope's own format, counted separately from the payload's Feed::currentFormat.
constexpr std::int64_t envelopeFormat = 1;

/// The list of a verified payload: its format first, then the whole list.
template <class Value>
Feed decodedPayload(const Value& payload) {
    // The format is read on its own first, so a list of another format is named as such even if
    // its other members differ: {"format":2} gives unsupportedFormat(2), not malformed for the
    // missing "generatedAt".
    std::int64_t format = 0;
    try {
        format = strictjson::integer(strictjson::requiredMember(strictjson::object(payload), "format"));
    } catch (const json::exception&) {
        throw FeedError::malformed();
    }
    if (format != Feed::currentFormat) {
        throw FeedError::unsupportedFormat(format);
    }
    try {
        return FeedDecoding::feed(payload);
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
    if (!ed25519::verify(publicKey, envelope->payload, envelope->signature)) {
        throw FeedError::badSignature();
    }
    const ListDocument document(textOf(envelope->payload));
    switch (document.status()) {
    case ListDocument::Status::parsed:
        return decodedPayload(document.root());
    case ListDocument::Status::invalid:
        throw FeedError::malformed();
    case ListDocument::Status::beyondParser:
        break;
    }
    // Nesting too deep for the document's parser, or an integer beyond 64 bits: nlohmann-json reads
    // it, without a limit.
    const json payload = json::parse(envelope->payload.begin(), envelope->payload.end(), nullptr, false);
    // With exceptions turned off, parse() reports bad JSON as a discarded value.
    if (payload.is_discarded()) {
        throw FeedError::malformed();
    }
    return decodedPayload(strictjson::NlohmannValue(payload));
}

Bytes seal(const Feed& feed, ByteView privateKey) {
    // Checked before encoding, so an unusable key is reported even when the list also holds text
    // that cannot be encoded.
    if (!ed25519::publicKeyOf(privateKey)) {
        throw FeedError::malformed();
    }
    const std::string payload = FeedEncoder::encoded(json(feed));
    // The signature covers this exact text, so the envelope must carry the same string; encoding
    // the list anew could break the match.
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
