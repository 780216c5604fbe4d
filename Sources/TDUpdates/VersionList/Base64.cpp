/*
 * Converts between bytes and base64 text, three bytes to four characters at a time, with the odd
 * end handled apart from the full groups. Encoding indexes the alphabet, and decoding uses a
 * reverse table built from that same alphabet at compile time, so the two directions cannot drift
 * apart.
 */
#include "TDUpdates/VersionList/Base64.hpp"

#include <array>

namespace td::base64 {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values are 0 to 63 and leave the top two bits clear. This marker sets them, so the decoder
// can OR a group's values together and test 0xC0 once.
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeValues() {
    std::array<std::uint8_t, 256> values{};
    values.fill(invalid);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}

constexpr auto values = makeValues();

std::uint8_t valueOf(char c) noexcept {
    return values[static_cast<unsigned char>(c)];
}

} // namespace

std::string encoded(ByteView bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
                                    std::uint32_t{bytes[i + 2]};
        out += alphabet[(group >> 18) & 0x3FU];
        out += alphabet[(group >> 12) & 0x3FU];
        out += alphabet[(group >> 6) & 0x3FU];
        out += alphabet[group & 0x3FU];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0U);
        out += alphabet[(group >> 18) & 0x3FU];
        out += alphabet[(group >> 12) & 0x3FU];
        out += rest == 2 ? alphabet[(group >> 6) & 0x3FU] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> decoded(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // Looking two characters back is in range, because a non-empty text that passed the length
        // check has at least four.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    // A padded last group is left out here and decoded after the loop. "=" has no value in the
    // table, so padding inside an earlier group, as in "QQ==QQ==", fails there.
    const std::size_t fullGroups = text.size() / 4 - (padding > 0 ? 1 : 0);
    Bytes out;
    out.reserve(fullGroups * 3 + 2);
    out.resize(fullGroups * 3);
    std::uint8_t* next = out.data();
    for (std::size_t group = 0; group < fullGroups; ++group) {
        const char* c = text.data() + group * 4;
        const std::uint8_t a = valueOf(c[0]), b = valueOf(c[1]), d = valueOf(c[2]), e = valueOf(c[3]);
        if (((a | b | d | e) & 0xC0U) != 0) {
            return std::nullopt;
        }
        const std::uint32_t bits =
            (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{d} << 6) | std::uint32_t{e};
        *next++ = static_cast<std::uint8_t>(bits >> 16);
        *next++ = static_cast<std::uint8_t>(bits >> 8);
        *next++ = static_cast<std::uint8_t>(bits);
    }
    if (padding == 0) {
        return out;
    }
    const char* c = text.data() + text.size() - 4;
    const std::uint8_t a = valueOf(c[0]), b = valueOf(c[1]);
    const std::uint8_t d = padding == 1 ? valueOf(c[2]) : 0;
    if (((a | b | d) & 0xC0U) != 0) {
        return std::nullopt;
    }
    // For "QQ==" both values are 16, which gives 0x410000 and the single byte 0x41. "QR==" gives
    // 0x411000, whose low 16 bits are not zero.
    const std::uint32_t bits = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{d} << 6);
    // The bits that the padding stands for must be zero: "QR==" is not another spelling of "QQ==".
    if ((padding == 2 && (bits & 0xFFFFU) != 0) || (padding == 1 && (bits & 0xFFU) != 0)) {
        return std::nullopt;
    }
    out.push_back(static_cast<std::uint8_t>(bits >> 16));
    if (padding == 1) {
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    return out;
}

} // namespace td::base64
