#pragma once
// Ed25519 signatures over raw 32-byte keys (OpenSSL 3).

#include "TDUpdates/VersionList/Bytes.hpp"

#include <cstddef>
#include <optional>

namespace td::ed25519 {

inline constexpr std::size_t keySize = 32;
inline constexpr std::size_t signatureSize = 64;

struct KeyPair {
    Bytes privateKey;
    Bytes publicKey;
};

/// True when `publicKey` is a usable key and `signature` is its valid signature of `message`.
bool verify(ByteView publicKey, ByteView message, ByteView signature);
/// The signature of `message`, or none when `privateKey` is not a usable key.
/// Throws std::runtime_error when the library fails to sign with a usable key.
std::optional<Bytes> sign(ByteView privateKey, ByteView message);
/// A fresh random key pair. Throws std::runtime_error when the library cannot make one.
KeyPair generate();
/// The public key of `privateKey`, or none when it is not a usable key.
std::optional<Bytes> publicKeyOf(ByteView privateKey);

} // namespace td::ed25519
