#pragma once
// The compact JSON text of a value whose strings may hold bytes from outside that are not UTF-8
// (names read from plug-in files): such bytes are written as U+FFFD, so the text is always valid
// and one odd name never keeps the rest of the value from being sent or stored.

#include <nlohmann/json.hpp>
#include <string>

namespace td {

/// `json` (a nlohmann::json or nlohmann::ordered_json) as compact text; every byte sequence of its
/// strings and member names that is not UTF-8 becomes U+FFFD.
template <class JSON>
std::string lenientJSONText(const JSON& json) {
    return json.dump(-1, ' ', false, JSON::error_handler_t::replace);
}

} // namespace td
