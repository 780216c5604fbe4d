#pragma once
// Opens and seals the signed envelope of the version list: a JSON object holding the list's JSON
// bytes in base64 and an Ed25519 signature over exactly those bytes. Opening checks the signature
// before it reads anything of the list, so a list that was not signed with the key is never parsed.

#include "TDUpdates/VersionList/Bytes.hpp"
#include "TDUpdates/VersionList/Ed25519.hpp"
#include "TDUpdates/VersionList/Feed.hpp"

namespace td::FeedSigning {

/// Raw 32-byte Ed25519 keys, private key first.
using KeyPair = ed25519::KeyPair;

/// The list in `envelope`, verified with the raw `publicKey`. Throws FeedError: `malformed` when the
/// envelope is no envelope, `badSignature` when the key is unusable or the signature does not
/// verify, then (for a verified payload only) `unsupportedFormat` for a format other than 1 and
/// `malformed` when the payload is no list.
Feed open(ByteView envelope, ByteView publicKey);
/// The envelope of `feed` signed with the raw `privateKey`: format 1, the payload as the shared
/// encoder writes the list, and its signature. Throws FeedError::malformed for an unusable private
/// key; a text of the list that is not UTF-8 fails with the encoder's nlohmann::json::type_error.
Bytes seal(const Feed& feed, ByteView privateKey);
/// A fresh random key pair.
KeyPair makeKey();
/// The public key of the raw `privateKey`; FeedError::malformed when it is unusable.
Bytes publicKey(ByteView privateKey);

} // namespace td::FeedSigning
