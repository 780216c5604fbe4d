// Opening a signed version list from any bytes. As an envelope they must open or fail with a
// FeedError and nothing else, and the envelope's one-pass reading must agree with the JSON
// parser's. As the payload of an envelope signed with a fixed key they reach the list's reader,
// which must do the same.

#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/Ed25519.hpp"
#include "TDUpdates/VersionList/EnvelopeReader.hpp"
#include "TDUpdates/VersionList/FeedError.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const td::Bytes& privateKey() {
    static const td::Bytes key = *td::base64::decoded("nWGxne/9WmC6hEr0kuwsxERJxWl7MmkZcDusAxyuf2A=");
    return key;
}

const td::Bytes& publicKey() {
    static const td::Bytes key = td::FeedSigning::publicKey(privateKey());
    return key;
}

void openOrFail(td::ByteView envelope) {
    try {
        td::FeedSigning::open(envelope, publicKey());
    } catch (const td::FeedError&) {
        // The only way opening may fail.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const td::ByteView bytes(data, size);
    if (td::readEnvelope(bytes) != td::readEnvelopeWithParser(bytes)) {
        std::abort();
    }
    openOrFail(bytes);

    const auto signature = td::ed25519::sign(privateKey(), bytes);
    const std::string envelope = R"({"format":1,"payload":")" + td::base64::encoded(bytes) +
                                 R"(","signature":")" + td::base64::encoded(*signature) + R"("})";
    openOrFail(td::bytesOf(envelope));
    return 0;
}
