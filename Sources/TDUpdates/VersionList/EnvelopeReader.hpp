#pragma once
// Reads the signed envelope's members from its JSON text. The common form, an object of exactly
// "format" (an integer), "payload" and "signature" (base64 texts, "/" possibly written "\/"), is
// read in one pass without building a document; every other text goes through the JSON parser,
// so both routes give the same answer for every input.

#include "TDUpdates/VersionList/Bytes.hpp"

#include <optional>

namespace td {

struct EnvelopeContents {
    Bytes payload;
    Bytes signature;

    friend bool operator==(const EnvelopeContents&, const EnvelopeContents&) = default;
};

/// The decoded payload and signature; none when the text is no envelope (not JSON, not an object,
/// a member missing or of the wrong type, a base64 text that does not decode).
std::optional<EnvelopeContents> readEnvelope(ByteView text);
/// The same through the JSON parser alone: the reference the one-pass route must agree with.
std::optional<EnvelopeContents> readEnvelopeWithParser(ByteView text);

} // namespace td
