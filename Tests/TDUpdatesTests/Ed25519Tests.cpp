/*
 * Checks key derivation, signing and verifying, first against a published vector and then with
 * freshly generated pairs. The vector's bytes are decoded from hex once, before the tests run, and
 * the tests only read them or change copies. The refusal test alters one input at a time, so a
 * wrong answer points to that input.
 */
#include "TDUpdates/VersionList/Ed25519.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

Bytes fromHex(std::string_view hex) {
    Bytes out;
    // Two digits make one byte: "72" gives the single byte 0x72. Testing i + 1 instead of size() -
    // 1 keeps an empty text from wrapping around to a huge limit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// The second test vector of RFC 8032 (a one-byte message).
const Bytes vectorPrivate = fromHex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
const Bytes vectorPublic = fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const Bytes vectorMessage = fromHex("72");
const Bytes vectorSignature = fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                                      "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");

TEST(Ed25519, MatchesThePublishedVector) {
    EXPECT_EQ(ed25519::publicKeyOf(vectorPrivate), vectorPublic);
    EXPECT_EQ(ed25519::sign(vectorPrivate, vectorMessage), vectorSignature);
    EXPECT_TRUE(ed25519::verify(vectorPublic, vectorMessage, vectorSignature));
}

TEST(Ed25519, GeneratedPairsSignAndVerify) {
    const auto pair = ed25519::generate();
    ASSERT_EQ(pair.privateKey.size(), 32U);
    EXPECT_EQ(ed25519::publicKeyOf(pair.privateKey), pair.publicKey);
    EXPECT_NE(ed25519::generate().privateKey, pair.privateKey);
    const auto signature = ed25519::sign(pair.privateKey, vectorMessage);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(ed25519::verify(pair.publicKey, vectorMessage, *signature));
    // A valid signature must still fail under another pair's public key.
    EXPECT_FALSE(ed25519::verify(vectorPublic, vectorMessage, *signature));
}

TEST(Ed25519, RejectsWrongKeysAndSignatures) {
    Bytes changed = vectorSignature;
    // Flips the lowest bit of one byte, here 0x82 to 0x83, and keeps the length at 64 bytes.
    changed[10] ^= 1;
    const Bytes shortKey(vectorPublic.begin(), vectorPublic.end() - 1);
    Bytes longKey = vectorPublic;
    longKey.push_back(0);
    const Bytes shortSignature(vectorSignature.begin(), vectorSignature.end() - 1);
    EXPECT_FALSE(ed25519::verify(vectorPublic, vectorMessage, changed));
    EXPECT_FALSE(ed25519::verify(vectorPublic, fromHex("73"), vectorSignature));
    EXPECT_FALSE(ed25519::verify(shortKey, vectorMessage, vectorSignature));
    EXPECT_FALSE(ed25519::verify(longKey, vectorMessage, vectorSignature));
    EXPECT_FALSE(ed25519::verify(vectorPublic, vectorMessage, shortSignature));
    // Only the length matters here: 31 and 33 bytes and an empty key must all give an empty
    // result.
    EXPECT_FALSE(ed25519::sign(shortKey, vectorMessage));
    EXPECT_FALSE(ed25519::publicKeyOf(longKey));
    EXPECT_FALSE(ed25519::publicKeyOf({}));
}

} // namespace
} // namespace td
