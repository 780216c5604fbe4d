#pragma once
// Standard base64 (RFC 4648 alphabet, padded). Decoding is strict: only the alphabet, a length that
// is a multiple of four, at most two "=" and only at the end, no whitespace, and unused bits zero,
// so that every byte string has exactly one text.

#include "TDUpdates/VersionList/Bytes.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace td::base64 {

std::string encoded(ByteView bytes);
/// The bytes of `text`, or none when it is not canonical standard base64.
std::optional<Bytes> decoded(std::string_view text);

} // namespace td::base64
