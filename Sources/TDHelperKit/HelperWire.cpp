#include "TDHelperKit/HelperWire.hpp"

#include <nlohmann/json.hpp>

namespace td::HelperWire {

std::string encode(const Message& message) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& value : message) {
        array.push_back(value ? nlohmann::json(*value) : nlohmann::json(nullptr));
    }
    try {
        return array.dump();
    } catch (const nlohmann::json::exception&) {
        throw HelperWireError("A text of the message is not valid UTF-8");
    }
}

std::optional<Message> decode(std::string_view json) {
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        return std::nullopt;
    }
    Message message;
    message.reserve(parsed.size());
    for (const auto& value : parsed) {
        if (value.is_null()) {
            message.emplace_back(std::nullopt);
        } else if (value.is_string()) {
            message.emplace_back(value.get<std::string>());
        } else {
            return std::nullopt;
        }
    }
    return message;
}

std::string frame(std::string_view payload) {
    if (payload.size() > maximumPayload) {
        throw HelperWireError("The message is too long");
    }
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
