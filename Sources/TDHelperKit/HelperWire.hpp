#pragma once
// The helper's wire form. A message is a frame (a 4-byte big-endian length, then that many bytes
// of UTF-8 JSON, at most 64 KiB) holding an array of texts, where a missing optional text is
// null. The daemon opens each connection with ["accepted"]; then one request, one reply.
// A text that is not valid UTF-8 (a file name is any bytes but "/" and NUL) travels as an object
// holding its bytes in padded base64, {"bytes": "Q2Fm6S52c3Qz"}, in place of the string, so a
// path arrives exactly as it was sent; every valid UTF-8 text is a plain JSON string.

#include "TDPlatform/SocketConnection.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace td {

/// A frame or message that breaks the wire form.
class HelperWireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace HelperWire {

using Message = std::vector<std::optional<std::string>>;

inline constexpr std::size_t maximumPayload = 64 * 1024;
inline constexpr std::string_view acceptedText = "accepted";

/// The JSON array.
std::string encode(const Message& message);
/// The message of a JSON array of texts (strings or byte objects) and nulls; none for anything
/// else.
std::optional<Message> decode(std::string_view json);

/// The frame around a payload; throws `HelperWireError` when it is too long.
std::string frame(std::string_view payload);
/// The payload length that a 4-byte header announces; none when it is over the limit.
std::optional<std::size_t> payloadLength(std::string_view header);

/// Sends one message; throws `SocketError` or `HelperWireError`.
void send(SocketConnection& connection, const Message& message, SocketDeadline deadline,
          const std::stop_token& stop = {});
/// Receives one message; throws `SocketError` or `HelperWireError`.
Message receive(SocketConnection& connection, SocketDeadline deadline, const std::stop_token& stop = {});

} // namespace HelperWire
} // namespace td
