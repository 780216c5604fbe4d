/*
 * Builds a MoveFailure from a system error number, a stored code or JSON, and gives back its code,
 * detail and JSON form. The names in RawValues serve both codes and JSON, so renaming one there
 * changes how values written earlier are read. An unknown name becomes `other` in fromCode, but
 * makes from_json throw a DecodingError.
 */
#include "TDCore/Moving/MoveFailure.hpp"

#include "TDPlatform/ErrorText.hpp"

#include <cerrno>
#include <nlohmann/json.hpp>

namespace td {

MoveFailure MoveFailure::fromErrorNumber(int errorNumber) {
    switch (errorNumber) {
    case EPERM:
    case EACCES:
        return notPermitted();
    // A rename also reports ENOENT when the destination's folder is missing, so LocalFileMover
    // makes that folder before the rename whose error it passes here.
    case ENOENT:
        return sourceMissing();
    case EEXIST:
    case ENOTEMPTY:
        return destinationExists();
    case EXDEV:
        return differentVolume();
    default:
        return other(errorText(errorNumber));
    }
}

MoveFailure MoveFailure::fromCode(std::string_view code, const std::optional<std::string>& detail) {
    const auto kind = fromRawValue<Case>(code);
    // A known code drops the detail given with it, since only `other` carries a text.
    if (kind && *kind != Case::other) {
        return MoveFailure(*kind);
    }
    return other(detail ? *detail : std::string(code));
}

std::string_view MoveFailure::code() const noexcept {
    return rawValue(case_);
}

std::optional<std::string> MoveFailure::detail() const {
    if (case_ != Case::other) {
        return std::nullopt;
    }
    return text_;
}

} // namespace td

void nlohmann::adl_serializer<td::MoveFailure>::to_json(nlohmann::json& json,
                                                        const td::MoveFailure& failure) {
    // The payload stays an empty object for a fixed case, because from_json refuses a payload that
    // is not an object.
    nlohmann::json payload = nlohmann::json::object();
    if (const auto text = failure.detail()) {
        payload["_0"] = *text;
    }
    json = nlohmann::json::object();
    json[std::string(failure.code())] = std::move(payload);
}

td::MoveFailure nlohmann::adl_serializer<td::MoveFailure>::from_json(const nlohmann::json& json) {
    using td::DecodingError;
    using td::MoveFailure;
    if (!json.is_object() || json.size() != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    }
    const auto entry = json.begin();
    const std::string& key = entry.key();
    const nlohmann::json& payload = entry.value();
    const auto kind = td::fromRawValue<MoveFailure::Case>(key);
    if (!kind) {
        throw DecodingError(DecodingError::Kind::invalidValue, "Unknown move failure \"" + key + "\".");
    }
    if (!payload.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected an object for \"" + key + "\".");
    }
    // Members in a fixed case's payload are ignored: {"sourceMissing": {"x": 1}} still reads as
    // sourceMissing.
    if (*kind != MoveFailure::Case::other) {
        return MoveFailure::fromCode(key, std::nullopt);
    }
    constexpr std::string_view noText = "Expected a text under \"_0\" for \"other\".";
    const auto text = payload.find("_0");
    if (text == payload.end()) {
        throw DecodingError(DecodingError::Kind::keyNotFound, std::string(noText));
    }
    if (!text->is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string(noText));
    }
    return MoveFailure::other(text->get<std::string>());
}
