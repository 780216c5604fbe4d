/*
 * Turns messages into framed JSON and back, refusing whatever breaks the wire form. Sending runs
 * `encode`, then `frame`, then the socket; receiving reads four header bytes, checks the announced
 * length, then reads and decodes exactly that many bytes. Nothing is remembered between calls, so
 * a connection has to be read in whole frames.
 */
#include "TDHelperKit/HelperWire.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace td::HelperWire {
namespace {

constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view bytesKey = "bytes";

std::string base64(std::string_view bytes) {
    std::string text;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // Absent bytes count as zero so the shifts below stay the same for a short group. The
            // cast keeps bytes from 0x80 up from being sign-extended over the rest of the group.
            group = (group << 8) | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // A group of `count` bytes yields `count` + 1 characters, then padding: the single
            // byte "M" makes the group 0x4d0000 and gives "TQ==".
            text += j <= count ? base64Alphabet[(group >> (18 - 6 * j)) & 0x3f] : '=';
        }
    }
    return text;
}

// Strict: padded groups of four, padding only at the end, unused bits zero.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        std::size_t padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last two places of the last group. Anywhere else "="
            // falls through to the alphabet lookup, which does not find it.
            if (c == '=' && last && j >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            const auto value = base64Alphabet.find(c);
            // The padding test refuses a character that follows a "=", as in "TQ=A".
            if (value == std::string_view::npos || padding > 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // The bits that padding discards must be zero, so each byte string has one accepted
        // spelling. "TR==" gives the group 0x4d1000, whose low 16 bits are 0x1000, and is refused
        // although its first byte equals that of "TQ==".
        if ((padding == 1 && (group & 0xff) != 0) || (padding == 2 && (group & 0xffff) != 0)) {
            return std::nullopt;
        }
        for (std::size_t j = 0; j < 3 - padding; ++j) {
            bytes += static_cast<char>((group >> (16 - 8 * j)) & 0xff);
        }
    }
    return bytes;
}

nlohmann::json encodedText(const std::string& value) {
    if (text::isValidUTF8(value)) {
        return value;
    }
    return nlohmann::json::object({{std::string(bytesKey), base64(value)}});
}

std::optional<std::string> decodedText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_object() && value.size() == 1 && value.contains(bytesKey) &&
        value.at(bytesKey).is_string()) {
        return fromBase64(value.at(bytesKey).get<std::string>());
    }
    return std::nullopt;
}

} // namespace

std::string encode(const Message& message) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& value : message) {
        array.push_back(value ? encodedText(*value) : nlohmann::json(nullptr));
    }
    try {
        // `dump` throws on a string that is not valid UTF-8. `encodedText` diverts such strings
        // beforehand; the catch keeps `HelperWireError` the type that callers see should the two
        // checks ever disagree.
        return array.dump();
    } catch (const nlohmann::json::exception&) {
        throw HelperWireError("A text of the message cannot be encoded");
    }
}

std::optional<Message> decode(std::string_view json) {
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of a
    // throw.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        return std::nullopt;
    }
    Message message;
    message.reserve(parsed.size());
    for (const auto& value : parsed) {
        if (value.is_null()) {
            message.emplace_back(std::nullopt);
            continue;
        }
        auto decoded = decodedText(value);
        // One bad element refuses the whole message, because arguments are told apart by position.
        if (!decoded) {
            return std::nullopt;
        }
        message.emplace_back(std::move(decoded));
    }
    return message;
}

std::string frame(std::string_view payload) {
    if (payload.size() > maximumPayload) {
        throw HelperWireError("The message is too long");
    }
    // The limit above keeps the size within 32 bits. A payload of 300 bytes gets the header 00 00
    // 01 2c.
    const auto size = static_cast<std::uint32_t>(payload.size());
    std::string bytes{static_cast<char>((size >> 24) & 0xff), static_cast<char>((size >> 16) & 0xff),
                      static_cast<char>((size >> 8) & 0xff), static_cast<char>(size & 0xff)};
    bytes.append(payload);
    return bytes;
}

std::optional<std::size_t> payloadLength(std::string_view header) {
    if (header.size() != 4) {
        return std::nullopt;
    }
    std::size_t size = 0;
    for (const char byte : header) {
        size = (size << 8) | static_cast<unsigned char>(byte);
    }
    if (size > maximumPayload) {
        return std::nullopt;
    }
    return size;
}

void send(SocketConnection& connection, const Message& message, SocketDeadline deadline,
          const std::stop_token& stop) {
    connection.send(frame(encode(message)), deadline, stop);
}

Message receive(SocketConnection& connection, SocketDeadline deadline, const std::stop_token& stop) {
    // The length is checked before the second read, so an oversized payload is never requested
    // from the socket.
    const auto size = payloadLength(connection.receive(4, deadline, stop));
    if (!size) {
        throw HelperWireError("The message is too long");
    }
    auto message = decode(connection.receive(*size, deadline, stop));
    if (!message) {
        throw HelperWireError("The message is not an array of texts");
    }
    return std::move(*message);
}

} // namespace td::HelperWire
