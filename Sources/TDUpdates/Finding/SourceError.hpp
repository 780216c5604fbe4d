#pragma once
// Why a network read, or the reading of a source's answer, failed. A plain value (stored per vendor
// in the version list, worded for the user) that is also the exception the fetchers and the sources
// throw: `throw SourceError::unreachable(host)`, `catch (const SourceError& error)`.

#include "TDCore/Records/RawValue.hpp"

#include <cstdint>
#include <exception>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace td {

class SourceError : public std::exception {
public:
    enum class Case { unreachable, http, layoutChanged, invalidAnswer, refused };

    /// The request did not complete: transport failure, time-out, cancellation, an answer that is
    /// not HTTP, a refused redirect, a body over the allowed size.
    static SourceError unreachable(std::string host) {
        return SourceError(Case::unreachable, 0, std::move(host));
    }
    /// A source received an HTTP status it does not accept.
    static SourceError http(std::int64_t status, std::string host) {
        return SourceError(Case::http, status, std::move(host));
    }
    /// A vendor page no longer has the shape a source expects.
    static SourceError layoutChanged(std::string host) {
        return SourceError(Case::layoutChanged, 0, std::move(host));
    }
    /// A source's answer was not usable.
    static SourceError invalidAnswer(std::string host) {
        return SourceError(Case::invalidAnswer, 0, std::move(host));
    }
    /// The AI service refused to answer.
    static SourceError refused() { return SourceError(Case::refused, 0, {}); }

    Case kind() const noexcept { return case_; }
    /// The place that failed; empty for `refused`.
    const std::string& host() const noexcept { return host_; }
    /// The HTTP status of `http` (any 64-bit value a stored error holds); 0 for every other case.
    std::int64_t status() const noexcept { return status_; }

    /// "unreachable (host)", "http 503 (host)", "refused": for logs, not for the user.
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const SourceError& a, const SourceError& b) noexcept {
        return a.case_ == b.case_ && a.status_ == b.status_ && a.host_ == b.host_;
    }

private:
    SourceError(Case kind, std::int64_t status, std::string host);

    Case case_;
    std::int64_t status_;
    std::string host_;
    std::string description_;
};

template <>
struct RawValues<SourceError::Case> {
    static constexpr RawValueTable<SourceError::Case, 5> cases{{
        {SourceError::Case::unreachable, "unreachable"},
        {SourceError::Case::http, "http"},
        {SourceError::Case::layoutChanged, "layoutChanged"},
        {SourceError::Case::invalidAnswer, "invalidAnswer"},
        {SourceError::Case::refused, "refused"},
    }};
};

} // namespace td

/// The keyed JSON form: {"unreachable": {"host": text}}, {"http": {"status": 503, "host": text}},
/// ..., {"refused": {}}. Reading needs exactly one member naming a case (members naming none are
/// skipped) holding an object with the case's members, the status an integer of 64 bits; other
/// members in it are ignored. Anything else fails with a JSON error.
template <>
struct nlohmann::adl_serializer<td::SourceError> {
    static void to_json(nlohmann::json& json, const td::SourceError& error);
    static td::SourceError from_json(const nlohmann::json& json);
};
