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

/// `text` with every byte that `keeps` refuses written as "%XX", in upper-case digits.
template <typename Keeps>
std::string percentEscaped(std::string_view text, Keeps keeps) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (keeps(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

} // namespace td::text
