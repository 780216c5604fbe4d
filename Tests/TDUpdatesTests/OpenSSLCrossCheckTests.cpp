// The envelope's signatures checked against the openssl command-line tool, an implementation of
// Ed25519 that shares nothing with ours but the library underneath.

#include "FeedFixtures.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDPlatform/Process.hpp"
#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace td {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;

// DER prefixes of an Ed25519 public key (SubjectPublicKeyInfo) and private key (PKCS #8).
constexpr std::string_view publicKeyPrefix = "\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00"sv;
// The sv suffix is needed on both prefixes because they contain zero bytes. Built from a plain
// char pointer, this one would stop at its first zero and keep 4 of its 16 bytes.
constexpr std::string_view privateKeyPrefix =
    "\x30\x2e\x02\x01\x00\x30\x05\x06\x03\x2b\x65\x70\x04\x22\x04\x20"sv;

ProcessResult openssl(const std::vector<std::string>& arguments) {
    return process::run("/usr/bin/openssl", arguments, 30s);
}

// Reads in binary so that keys and signatures arrive byte for byte. A file that can't be opened
// gives an empty string rather than an error, so callers must check the size or the value.
std::string contents(const FileURL& file) {
    std::ifstream in(file.path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plain concatenation is enough because the key is the last field and the prefix already holds the
// lengths. It therefore fits raw 32-byte keys and no other size.
std::string der(std::string_view prefix, const Bytes& key) {
    return std::string(prefix) + std::string(textOf(key));
}

// Direction one: the tool makes the key and signs, and our reader must accept the result.
TEST(OpenSSLCrossCheck, AListSignedByTheToolOpens) {
    const testing::TemporaryFolder folder;
    const auto key = folder / "key.pem";
    const auto publicKey = folder / "public.der";
    const auto payload = folder.writeFile("payload.json", fixtures::sampleFeedJSON);
    const auto signature = folder / "payload.sig";
    // The steps feed each other through files, so these are ASSERTs: after a failed command the
    // next one would work on a file that isn't there.
    ASSERT_EQ(openssl({"genpkey", "-algorithm", "ed25519", "-out", key.path()}).status, 0);
    ASSERT_EQ(
        openssl({"pkey", "-in", key.path(), "-pubout", "-outform", "DER", "-out", publicKey.path()}).status,
        0);
    // With -rawin the tool signs the message itself instead of treating the input as a finished
    // digest, as Ed25519 requires.
    ASSERT_EQ(openssl({"pkeyutl", "-sign", "-inkey", key.path(), "-rawin", "-in", payload.path(), "-out",
                       signature.path()})
                  .status,
              0);

    const std::string publicDER = contents(publicKey);
    // The size is checked first, 12 + 32 = 44 bytes, so that skipping the prefix below can't run
    // past the end of an empty or short file.
    ASSERT_EQ(publicDER.size(), publicKeyPrefix.size() + 32);
    ASSERT_TRUE(publicDER.starts_with(publicKeyPrefix));
    const Bytes rawPublicKey(publicDER.begin() + static_cast<std::ptrdiff_t>(publicKeyPrefix.size()),
                             publicDER.end());
    // The payload is the signed file's own bytes, not JSON written anew: a different space or
    // member order would no longer match the signature.
    const nlohmann::json envelope = {{"format", 1},
                                     {"payload", base64::encoded(bytesOf(contents(payload)))},
                                     {"signature", base64::encoded(bytesOf(contents(signature)))}};
    const std::string text = envelope.dump();
    EXPECT_EQ(FeedSigning::open(bytesOf(text), rawPublicKey), fixtures::sampleFeed());
}

// Direction two: our code makes the key and seals, and the tool must agree about both.
TEST(OpenSSLCrossCheck, OurKeysAndSignaturesAreTheTools) {
    const testing::TemporaryFolder folder;
    const auto [privateKey, publicKey] = FeedSigning::makeKey();
    const Bytes sealed = FeedSigning::seal(fixtures::sampleFeed(), privateKey);
    const auto envelope = nlohmann::json::parse(sealed);
    const Bytes payload = *base64::decoded(envelope["payload"].get<std::string>());
    const Bytes signature = *base64::decoded(envelope["signature"].get<std::string>());

    const auto privateDER = folder.writeFile("private.der", der(privateKeyPrefix, privateKey));
    const auto derived = folder / "derived.der";
    ASSERT_EQ(openssl({"pkey", "-in", privateDER.path(), "-inform", "DER", "-pubout", "-outform", "DER",
                       "-out", derived.path()})
                  .status,
              0);
    // The tool works out the public key from our private key alone, so equality proves that
    // makeKey returned a matching pair in the raw form the prefixes expect.
    EXPECT_EQ(contents(derived), der(publicKeyPrefix, publicKey));

    const auto publicDER = folder.writeFile("public.der", der(publicKeyPrefix, publicKey));
    const auto signatureFile = folder.writeFile("payload.sig", textOf(signature));
    // Rewrites payload.json on each call while key and signature stay the same, so the two calls
    // below differ in the payload alone.
    const auto verify = [&](std::string_view bytes) {
        const auto payloadFile = folder.writeFile("payload.json", bytes);
        return openssl({"pkeyutl", "-verify", "-pubin", "-inkey", publicDER.path(), "-keyform", "DER",
                        "-rawin", "-in", payloadFile.path(), "-sigfile", signatureFile.path()});
    };
    const auto verified = verify(textOf(payload));
    EXPECT_EQ(verified.status, 0) << verified.output << verified.errorOutput;
    EXPECT_NE(verified.output.find("Signature Verified Successfully"), std::string::npos) << verified.output;

    std::string changed(textOf(payload));
    // Flipping one bit always changes the byte and keeps the length. Without this counter-check, a
    // command that accepted any payload would pass the test.
    changed[changed.size() / 2] ^= 0x01;
    EXPECT_NE(verify(changed).status, 0);
}

} // namespace
} // namespace td
