#pragma once
// Hexadecimal digits and "%XX" escapes as addresses and property lists write them.

#include <string>
#include <string_view>

namespace td::text {

/// The value (0-15) of an ASCII hexadecimal digit of either case, or -1 for any other byte.
int hexValue(char c) noexcept;

/// `text` with its "%XX" escapes decoded; a "%" that starts no escape (too near the end, or
/// followed by a byte that is not a hexadecimal digit) stays as it is.
std::string percentDecoded(std::string_view text);

} // namespace td::text
