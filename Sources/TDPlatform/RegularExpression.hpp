#pragma once
// A compiled regular expression (ICU syntax and semantics). Works on UTF-8 text and reports
// matches as byte offsets of that text, so text that is not valid UTF-8 is never altered
// outside a match. Immutable once built and safe to share between threads.
//
// Each call below is one search, and a search may do only a bounded amount of work: a fixed
// allowance plus one in proportion to the length of the text, counted in the engine's steps (so
// the same search always ends the same way). That is several times what a pattern that reads
// the text once needs, and it stops a pattern that backtracks over a long run of text. A search
// that runs out of it, or fails otherwise, finds no match from there on; matches it found before
// stay.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

class RegularExpression {
public:
    /// One match: the byte ranges [first, second) of the whole match (group 0) and of each
    /// capture group, none for a group that took no part in the match.
    struct Match {
        std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups;

        std::size_t start() const { return groups.front()->first; }
        std::size_t end() const { return groups.front()->second; }
        /// The text of group `index` within the `text` that was searched; empty when it took no part.
        std::string_view group(std::string_view text, std::size_t index) const;
    };

    /// Compiles `pattern`; throws std::invalid_argument when it does not compile.
    explicit RegularExpression(std::string_view pattern);
    ~RegularExpression();
    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;

    /// The byte ranges [first, second) of every non-overlapping match, from the start of `text`.
    std::vector<std::pair<std::size_t, std::size_t>> matchRanges(std::string_view text) const;
    /// Whether `text` holds a match anywhere.
    bool containsMatch(std::string_view text) const;
    /// The first match that starts at byte `from` of `text` or later (look-behind still sees the
    /// text before `from`); none when there is none.
    std::optional<Match> firstMatch(std::string_view text, std::size_t from = 0) const;
    /// Every non-overlapping match with its groups, from the start of `text`.
    std::vector<Match> matches(std::string_view text) const;
    /// `text` with every match replaced by `replacement`, taken literally.
    std::string replacingMatches(std::string_view text, std::string_view replacement) const;

private:
    struct Pattern;
    class Search;
    std::unique_ptr<const Pattern> pattern_;
};

} // namespace td
