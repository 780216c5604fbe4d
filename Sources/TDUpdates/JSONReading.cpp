/*
 * Turns single JSON values into typed ones, checking the JSON type first so that nothing is
 * silently converted. The readers build on each other: a required member goes through the optional
 * lookup, while lists, dates and addresses go through the string reader. Failures leave as
 * nlohmann exceptions, so one handler for json::exception covers them.
 */
#include "TDUpdates/JSONReading.hpp"

#include "TDUpdates/ISO8601.hpp"

#include <limits>

namespace td::strictjson {

using nlohmann::json;

const json& object(const json& value) {
    if (!value.is_object()) {
        throw json::type_error::create(302, "expected an object", &value);
    }
    return value;
}

const json* optionalMember(const json& object, std::string_view name) {
    const auto found = object.find(name);
    // An explicit null counts as absent: {"a": null} and {} give the same answer for "a".
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    // The pointer refers into the object and is valid only while that object lives unchanged.
    return &*found;
}

const json& requiredMember(const json& object, std::string_view name) {
    const json* member = optionalMember(object, name);
    if (member == nullptr) {
        throw json::out_of_range::create(403, "missing member " + std::string(name), &object);
    }
    return *member;
}

std::string string(const json& value) {
    if (!value.is_string()) {
        throw json::type_error::create(302, "expected a string", &value);
    }
    return value.get_ref<const std::string&>();
}

std::int64_t integer(const json& value) {
    // Unsigned values come first because is_number_integer is true for them too, and reading
    // 9223372036854775808 as signed would turn it negative instead of failing.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw json::out_of_range::create(406, "integer out of range", &value);
        }
        return static_cast<std::int64_t>(number);
    }
    if (!value.is_number_integer()) {
        throw json::type_error::create(302, "expected an integer", &value);
    }
    return value.get<std::int64_t>();
}

std::vector<std::string> strings(const json& value) {
    if (!value.is_array()) {
        throw json::type_error::create(302, "expected an array", &value);
    }
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const json& element : value) {
        out.push_back(string(element));
    }
    return out;
}

Date date(const json& value) {
    const auto parsed = iso8601::parse(string(value));
    if (!parsed) {
        throw json::other_error::create(501, "expected an ISO 8601 date", &value);
    }
    return *parsed;
}

URL url(const json& value) {
    auto parsed = URL::parse(string(value));
    if (!parsed) {
        throw json::other_error::create(501, "expected an absolute address", &value);
    }
    return std::move(*parsed);
}

} // namespace td::strictjson
