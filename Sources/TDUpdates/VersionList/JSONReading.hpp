#pragma once
// Strict reading of JSON values for the version list's records, over either kind of parsed JSON:
// a nlohmann-json value (through `NlohmannValue`) or a `ListDocument::Value`. Every failure throws
// `DecodingError`, a nlohmann::json::exception: a missing or null required member, a value of
// another type, an integer written with a fraction or exponent or beyond 64 bits, a date that is
// not ISO 8601, an address that does not parse.

#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Date.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::strictjson {

class DecodingError : public nlohmann::json::exception {
public:
    explicit DecodingError(const std::string& what) : exception(599, what.c_str()) {}
};

/// A nlohmann-json value with the reading interface of `ListDocument::Value`.
class NlohmannValue {
public:
    explicit NlohmannValue(const nlohmann::json& json) : json_(&json) {}

    bool isNull() const noexcept { return json_->is_null(); }
    bool isObject() const noexcept { return json_->is_object(); }
    bool isArray() const noexcept { return json_->is_array(); }
    bool isString() const noexcept { return json_->is_string(); }
    std::optional<std::int64_t> integer() const noexcept;
    std::string_view string() const noexcept {
        return isString() ? std::string_view(json_->get_ref<const std::string&>()) : std::string_view();
    }
    std::optional<NlohmannValue> member(std::string_view name) const;
    template <class Visit>
    void forEachMember(Visit&& visit) const {
        if (isObject()) {
            for (auto entry = json_->begin(); entry != json_->end(); ++entry) {
                visit(std::string_view(entry.key()), NlohmannValue(entry.value()));
            }
        }
    }
    template <class Visit>
    void forEachElement(Visit&& visit) const {
        if (isArray()) {
            for (const auto& element : *json_) {
                visit(NlohmannValue(element));
            }
        }
    }
    nlohmann::json toNlohmann() const { return *json_; }

private:
    const nlohmann::json* json_;
};

Date parsedDate(std::string_view text);
URL parsedURL(std::string_view text);

template <class Value>
const Value& object(const Value& value) {
    if (!value.isObject()) {
        throw DecodingError("expected an object");
    }
    return value;
}

/// The member `name` of `object`, or none when it is missing or null.
template <class Value>
std::optional<Value> optionalMember(const Value& object, std::string_view name) {
    auto member = object.member(name);
    if (!member || member->isNull()) {
        return std::nullopt;
    }
    return member;
}

/// The member `name` of `object`; missing or null fails.
template <class Value>
Value requiredMember(const Value& object, std::string_view name) {
    auto member = optionalMember(object, name);
    if (!member) {
        throw DecodingError("missing member " + std::string(name));
    }
    return *member;
}

template <class Value>
std::string string(const Value& value) {
    if (!value.isString()) {
        throw DecodingError("expected a string");
    }
    return std::string(value.string());
}

template <class Value>
std::int64_t integer(const Value& value) {
    const auto number = value.integer();
    if (!number) {
        throw DecodingError("expected an integer of 64 bits");
    }
    return *number;
}

template <class Value>
std::vector<std::string> strings(const Value& value) {
    if (!value.isArray()) {
        throw DecodingError("expected an array");
    }
    std::vector<std::string> out;
    value.forEachElement([&](const Value& element) { out.push_back(string(element)); });
    return out;
}

template <class Value>
Date date(const Value& value) {
    if (!value.isString()) {
        throw DecodingError("expected a date text");
    }
    return parsedDate(value.string());
}

template <class Value>
URL url(const Value& value) {
    if (!value.isString()) {
        throw DecodingError("expected an address text");
    }
    return parsedURL(value.string());
}

} // namespace td::strictjson
