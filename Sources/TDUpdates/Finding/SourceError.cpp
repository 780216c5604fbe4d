/*
 * Builds source errors with their log text and converts them to and from JSON. The log text is
 * composed once, in the constructor, so what() only hands out a stored string. Reading finds the
 * one member that names a case, then takes from its payload what that case needs and goes through
 * the same factories as other code.
 */
#include "TDUpdates/Finding/SourceError.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace td {

namespace {

std::string describe(SourceError::Case kind, std::int64_t status, const std::string& host) {
    std::string text(rawValue(kind));
    if (kind == SourceError::Case::http) {
        text += ' ';
        text += std::to_string(status);
    }
    // A refusal has no host, so the brackets are left out instead of standing empty.
    if (kind != SourceError::Case::refused) {
        text += " (";
        text += host;
        text += ')';
    }
    return text;
}

/// The status as written, or a JSON error when it is no integer of 64 bits.
std::int64_t statusValue(const nlohmann::json& value) {
    // The unsigned test comes first because is_number_integer() is true for unsigned numbers too.
    // 9223372036854775808, one above the signed maximum, would turn negative in a plain
    // conversion; here it falls through to the error.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
    } else if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    throw nlohmann::json::type_error::create(302, "the status of a source error is an integer of 64 bits",
                                             &value);
}

} // namespace

// `describe` reads the member host_, since the parameter has been moved from by then. This relies
// on host_ being declared before description_.
SourceError::SourceError(Case kind, std::int64_t status, std::string host)
    : case_(kind), status_(status), host_(std::move(host)), description_(describe(kind, status, host_)) {}

} // namespace td

using nlohmann::json;
using td::SourceError;

void nlohmann::adl_serializer<SourceError>::to_json(json& out, const SourceError& error) {
    // Stays an empty object for `refused`, because reading demands an object there as well.
    json payload = json::object();
    switch (error.kind()) {
    case SourceError::Case::http:
        payload["status"] = error.status();
        payload["host"] = error.host();
        break;
    case SourceError::Case::refused:
        break;
    case SourceError::Case::unreachable:
    case SourceError::Case::layoutChanged:
    case SourceError::Case::invalidAnswer:
        payload["host"] = error.host();
        break;
    }
    out = json::object();
    out[std::string(td::rawValue(error.kind()))] = std::move(payload);
}

SourceError nlohmann::adl_serializer<SourceError>::from_json(const json& in) {
    if (!in.is_object()) {
        throw json::type_error::create(302, "a source error is an object", &in);
    }
    std::optional<SourceError::Case> kind;
    const json* payload = nullptr;
    // The loop runs to the end even after a hit, so that a second case name is noticed. `payload`
    // points into `in` and is not a copy.
    for (const auto& [key, value] : in.items()) {
        const auto named = td::fromRawValue<SourceError::Case>(key);
        if (!named) {
            continue;
        }
        if (kind) {
            throw json::other_error::create(501, "a source error names more than one case", &in);
        }
        kind = named;
        payload = &value;
    }
    if (!kind) {
        throw json::other_error::create(501, "a source error names no case", &in);
    }
    if (!payload->is_object()) {
        throw json::type_error::create(302, "the payload of a source error is an object", payload);
    }
    // Looked up only by the cases that have a host, so {"refused": {}} is read without one; at()
    // throws when the member is missing.
    const auto host = [payload] { return payload->at("host").get<std::string>(); };
    switch (*kind) {
    case SourceError::Case::unreachable:
        return SourceError::unreachable(host());
    case SourceError::Case::http: {
        return SourceError::http(td::statusValue(payload->at("status")), host());
    }
    case SourceError::Case::layoutChanged:
        return SourceError::layoutChanged(host());
    case SourceError::Case::invalidAnswer:
        return SourceError::invalidAnswer(host());
    case SourceError::Case::refused:
        return SourceError::refused();
    }
    throw json::other_error::create(501, "a source error names no case", &in);
}
