#pragma once
// Strict reading of JSON members for the version list's records. Every failure throws a
// nlohmann::json exception naming what was wrong: a missing or null required member, a value of
// another type, an integer written with a fraction or exponent, a date that is not ISO 8601, an
// address that does not parse.

#include "TDUpdates/Date.hpp"
#include "TDUpdates/URL.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace td::strictjson {

/// `value` itself, when it is an object.
const nlohmann::json& object(const nlohmann::json& value);
/// The member `name` of `object`, or nullptr when it is missing or null.
const nlohmann::json* optionalMember(const nlohmann::json& object, std::string_view name);
/// The member `name` of `object`; missing or null fails.
const nlohmann::json& requiredMember(const nlohmann::json& object, std::string_view name);

std::string string(const nlohmann::json& value);
/// A JSON integer (no fraction, no exponent) that fits 64 signed bits.
std::int64_t integer(const nlohmann::json& value);
std::vector<std::string> strings(const nlohmann::json& value);
Date date(const nlohmann::json& value);
/// An absolute address.
URL url(const nlohmann::json& value);

} // namespace td::strictjson
