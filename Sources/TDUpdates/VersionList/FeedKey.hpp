#pragma once
// The public key that verifies every version list the standard environment accepts. It comes from
// the build's configuration; the sandbox passes its own demo key instead, so nothing outside the
// sandbox can accept a list that the demo key signed.

#include "TDUpdates/VersionList/Bytes.hpp"

namespace td::FeedKey {

/// The configured 32-byte raw Ed25519 public key, decoded once, at first use.
const Bytes& publicKey();

} // namespace td::FeedKey
