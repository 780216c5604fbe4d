#pragma once
// Why a download of the version list failed: an HTTP status other than success or not-modified,
// no answer at all, or a downloaded list that did not pass its check or could not be stored.

#include "TDCore/Records/RawValue.hpp"

namespace td {

class FeedProblem {
public:
    enum class Case { http, unreachable, badSignature, unsupportedFormat, malformed };

    /// The server answered with `status`.
    static constexpr FeedProblem http(int status) noexcept { return FeedProblem(Case::http, status); }
    /// The fetcher threw: no answer, a transport failure, a refused redirect.
    static constexpr FeedProblem unreachable() noexcept { return FeedProblem(Case::unreachable, 0); }
    /// The envelope's signature did not verify with the feed key, or the key was unusable.
    static constexpr FeedProblem badSignature() noexcept { return FeedProblem(Case::badSignature, 0); }
    /// The signed list announces a format this program does not read.
    static constexpr FeedProblem unsupportedFormat() noexcept {
        return FeedProblem(Case::unsupportedFormat, 0);
    }
    /// The envelope or the list did not decode, or the list could not be stored.
    static constexpr FeedProblem malformed() noexcept { return FeedProblem(Case::malformed, 0); }

    constexpr Case kind() const noexcept { return case_; }
    /// The status of `http`; 0 for the other cases.
    constexpr int status() const noexcept { return status_; }

    friend constexpr bool operator==(const FeedProblem&, const FeedProblem&) = default;

private:
    constexpr FeedProblem(Case kind, int status) noexcept : case_(kind), status_(status) {}

    Case case_;
    int status_;
};

template <>
struct RawValues<FeedProblem::Case> {
    static constexpr RawValueTable<FeedProblem::Case, 5> cases{{
        {FeedProblem::Case::http, "http"},
        {FeedProblem::Case::unreachable, "unreachable"},
        {FeedProblem::Case::badSignature, "badSignature"},
        {FeedProblem::Case::unsupportedFormat, "unsupportedFormat"},
        {FeedProblem::Case::malformed, "malformed"},
    }};
};

} // namespace td
