#pragma once
// The sandbox's stand-ins for everything of the update area that would reach the network or the
// system: the demo signing keys of its version list, the signing teams of two demo vendors and
// the size every demo installer has. Nothing here is used outside a sandbox.

#include "TDUpdates/VersionList/Bytes.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace td::UpdatesDemo {

/// The raw 32-byte Ed25519 key that signs the demo version list, decoded once. The standard
/// environment's feed key never accepts what it signs.
const Bytes& privateKey();
/// The public half of `privateKey()`: the sandbox environment's feed key.
const Bytes& publicKey();

/// Vendor key to its developer teams: "fabfilter" and "cockos", one team each.
const std::map<std::string, std::vector<std::string>>& teamIDs();

/// The demo size of an installer from its file name: 18,000,000 bytes plus 1,100,000 bytes per
/// step of a hash of the name's bytes (0 to 39); the empty name gives 18,000,000.
std::int64_t size(std::string_view fileName);

} // namespace td::UpdatesDemo
