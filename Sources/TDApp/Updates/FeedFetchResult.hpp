#pragma once
// The outcome of one download of the version list: a new list stored, the server's "not modified",
// or a failure with its problem.

#include "TDApp/Updates/FeedProblem.hpp"

#include <optional>

namespace td {

class FeedFetchResult {
public:
    enum class Case { failed, updated, notModified };

    /// Nothing new was stored.
    static constexpr FeedFetchResult failed(FeedProblem problem) noexcept {
        return FeedFetchResult(Case::failed, problem);
    }
    /// A new list was verified and written to the cache.
    static constexpr FeedFetchResult updated() noexcept {
        return FeedFetchResult(Case::updated, std::nullopt);
    }
    /// The server answered 304 to a request carrying the cached list's tag.
    static constexpr FeedFetchResult notModified() noexcept {
        return FeedFetchResult(Case::notModified, std::nullopt);
    }

    constexpr Case kind() const noexcept { return case_; }
    /// The problem of `failed`; none for the other cases.
    constexpr const std::optional<FeedProblem>& problem() const noexcept { return problem_; }

    friend constexpr bool operator==(const FeedFetchResult&, const FeedFetchResult&) = default;

private:
    constexpr FeedFetchResult(Case kind, std::optional<FeedProblem> problem) noexcept
        : case_(kind), problem_(problem) {}

    Case case_;
    std::optional<FeedProblem> problem_;
};

} // namespace td
