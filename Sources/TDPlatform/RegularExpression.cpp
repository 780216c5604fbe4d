#include "TDPlatform/RegularExpression.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <unicode/regex.h>
#include <unicode/utext.h>

namespace td {
namespace {

// The engine's time step is ten thousand saved backtracking states. A pattern that reads the text
// once saves no more than about ten states per byte, even one that tries an alternation of a
// dozen words at every position.
constexpr std::int64_t fixedSteps = 100;
constexpr std::int64_t bytesPerStep = 256;

/// The steps a search of `text` may take.
std::int32_t stepLimit(std::string_view text) {
    const std::int64_t steps = fixedSteps + static_cast<std::int64_t>(text.size()) / bytesPerStep;
    return static_cast<std::int32_t>(std::min<std::int64_t>(steps, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

struct RegularExpression::Pattern {
    std::unique_ptr<icu::RegexPattern> compiled;
};

/// One matcher over a UTF-8 UText of the searched text. Native indices of a UTF-8 UText are
/// byte offsets, also where the bytes are not valid UTF-8. The engine counts steps from the
/// matcher's reset on, through every find that goes on from the previous match, so the limit
/// holds for the whole search.
class RegularExpression::Search {
public:
    Search(const icu::RegexPattern& pattern, std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        utext_.reset(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
        if (U_FAILURE(status)) {
            return;
        }
        matcher_.reset(pattern.matcher(status));
        if (U_FAILURE(status) || !matcher_) {
            matcher_.reset();
            return;
        }
        matcher_->reset(utext_.get());
        matcher_->setTimeLimit(stepLimit(text), status);
        if (U_FAILURE(status)) {
            matcher_.reset();
        }
    }

    /// The next match after the previous one (or from `from` when given); none at the end.
    std::optional<Match> next(std::optional<std::size_t> from = std::nullopt) {
        if (!matcher_) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        const bool found =
            from ? matcher_->find(static_cast<int64_t>(*from), status) : matcher_->find(status);
        if (!found || U_FAILURE(status)) {
            // Out of steps (U_REGEX_TIME_OUT) or of backtracking memory ends the search.
            matcher_.reset();
            return std::nullopt;
        }
        Match match;
        const int32_t count = matcher_->groupCount();
        match.groups.reserve(static_cast<std::size_t>(count) + 1);
        for (int32_t group = 0; group <= count; ++group) {
            const auto start = matcher_->start64(group, status);
            const auto end = matcher_->end64(group, status);
            if (U_FAILURE(status)) {
                return std::nullopt;
            }
            if (start < 0) {
                match.groups.emplace_back(std::nullopt);
            } else {
                match.groups.emplace_back(
                    std::pair{static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
            }
        }
        return match;
    }

private:
    // Declared before matcher_ so that it is destroyed after the matcher that reads through it.
    std::unique_ptr<UText, decltype(&utext_close)> utext_{nullptr, &utext_close};
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

std::string_view RegularExpression::Match::group(std::string_view text, std::size_t index) const {
    if (index >= groups.size() || !groups[index]) {
        return {};
    }
    const auto [first, second] = *groups[index];
    return text.substr(first, second - first);
}

RegularExpression::RegularExpression(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const auto source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
    auto made = std::make_unique<Pattern>();
    made->compiled.reset(icu::RegexPattern::compile(source, 0, parseError, status));
    if (U_FAILURE(status) || !made->compiled) {
        throw std::invalid_argument("regular expression does not compile: " + std::string(pattern));
    }
    pattern_ = std::move(made);
}

// Defined here, where Pattern is complete, because unique_ptr needs the full type to delete it.
RegularExpression::~RegularExpression() = default;
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;

bool RegularExpression::containsMatch(std::string_view text) const {
    return Search(*pattern_->compiled, text).next().has_value();
}

std::optional<RegularExpression::Match> RegularExpression::firstMatch(std::string_view text,
                                                                      std::size_t from) const {
    // A `from` equal to the text's size passes, so a pattern that can match nothing may still
    // match at the very end.
    if (from > text.size()) {
        return std::nullopt;
    }
    return Search(*pattern_->compiled, text).next(from);
}

std::vector<RegularExpression::Match> RegularExpression::matches(std::string_view text) const {
    std::vector<Match> found;
    Search search(*pattern_->compiled, text);
    while (auto match = search.next()) {
        found.push_back(std::move(*match));
    }
    return found;
}

std::vector<std::pair<std::size_t, std::size_t>> RegularExpression::matchRanges(std::string_view text) const {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    Search search(*pattern_->compiled, text);
    while (const auto match = search.next()) {
        ranges.emplace_back(match->start(), match->end());
    }
    return ranges;
}

std::string RegularExpression::replacingMatches(std::string_view text, std::string_view replacement) const {
    std::string out;
    out.reserve(text.size());
    // End of the last match copied past. With "a1b22", ranges [1,2) and [3,5) and replacement "#",
    // the loop writes "a#" and then "b#", and the tail from byte 5 is empty.
    std::size_t copied = 0;
    for (const auto& [start, end] : matchRanges(text)) {
        out.append(text.substr(copied, start - copied));
        out.append(replacement);
        copied = end;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace td
