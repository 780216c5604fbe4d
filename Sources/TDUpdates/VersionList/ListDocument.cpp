#include "TDUpdates/VersionList/ListDocument.hpp"

#include <new>
#include <nlohmann/json.hpp>
#include <string>

namespace td {
namespace {

/// The text the parser reads: up to a NUL byte, which like nlohmann-json ends the text (no valid
/// text holds one before the end of its value, since a string cannot), and without a leading
/// byte-order mark.
std::string_view parsedPart(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}

ListDocument::Status statusOf(simdjson::error_code error) {
    switch (error) {
    case simdjson::SUCCESS:
        return ListDocument::Status::parsed;
    case simdjson::DEPTH_ERROR:
    // An integer beyond 64 bits, which nlohmann-json reads as a double, or a number beyond a
    // double, which it refuses: it decides.
    case simdjson::NUMBER_ERROR:
    case simdjson::CAPACITY:
        return ListDocument::Status::beyondParser;
    case simdjson::MEMALLOC:
        throw std::bad_alloc();
    default:
        return ListDocument::Status::invalid;
    }
}

} // namespace

ListDocument::ListDocument(std::string_view text) {
    const std::string_view part = parsedPart(text);
    status_ = statusOf(parser_.parse(part.data(), part.size()).get(root_));
}

ListDocument::Value ListDocument::root() const {
    return Value(root_);
}

std::optional<std::int64_t> ListDocument::Value::integer() const noexcept {
    // The parser keeps an integer as a signed one whenever it fits, and writes a number with a
    // fraction or exponent as a double whatever its value.
    if (type() != Type::INT64) {
        return std::nullopt;
    }
    return element_.get_int64().value_unsafe();
}

std::optional<ListDocument::Value> ListDocument::Value::member(std::string_view name) const {
    std::optional<Value> found;
    forEachMember([&](std::string_view key, const Value& value) {
        if (key == name) {
            found = value;
        }
    });
    return found;
}

nlohmann::json ListDocument::Value::toNlohmann() const {
    switch (type()) {
    case Type::NULL_VALUE:
        return nullptr;
    case Type::BOOL:
        return element_.get_bool().value_unsafe();
    case Type::INT64: {
        // nlohmann-json keeps an integer without a sign as an unsigned one.
        const std::int64_t number = element_.get_int64().value_unsafe();
        return number < 0 ? nlohmann::json(number) : nlohmann::json(static_cast<std::uint64_t>(number));
    }
    case Type::UINT64:
        return element_.get_uint64().value_unsafe();
    case Type::DOUBLE:
        return element_.get_double().value_unsafe();
    case Type::STRING:
        return std::string(string());
    case Type::ARRAY: {
        nlohmann::json out = nlohmann::json::array();
        forEachElement([&](const Value& element) { out.push_back(element.toNlohmann()); });
        return out;
    }
    case Type::OBJECT: {
        nlohmann::json out = nlohmann::json::object();
        forEachMember(
            [&](std::string_view key, const Value& value) { out[std::string(key)] = value.toNlohmann(); });
        return out;
    }
    }
    return nullptr;
}

} // namespace td
