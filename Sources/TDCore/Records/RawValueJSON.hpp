#pragma once
// JSON form of enumerations with text values: the text value as a JSON string.

#include "TDCore/Records/RawValue.hpp"

#include <nlohmann/json.hpp>
#include <string>

namespace td {

template <HasRawValues E>
void to_json(nlohmann::json& json, E value) {
    json = std::string(rawValue(value));
}

template <HasRawValues E>
void from_json(const nlohmann::json& json, E& value) {
    if (!json.is_string()) {
        throw nlohmann::json::type_error::create(302, "expected a text value", &json);
    }
    const auto parsed = fromRawValue<E>(json.get_ref<const std::string&>());
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "unknown text value " + json.dump(), &json);
    }
    value = *parsed;
}

} // namespace td
