#pragma once
// A compiled regular expression (ICU syntax and semantics). Works on UTF-8 text and reports
// matches as byte offsets of that text, so text that is not valid UTF-8 is never altered
// outside a match. Immutable once built and safe to share between threads.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

class RegularExpression {
public:
    /// Compiles `pattern`; throws std::invalid_argument when it does not compile.
    explicit RegularExpression(std::string_view pattern);
    ~RegularExpression();
    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;

    /// The byte ranges [first, second) of every non-overlapping match, from the start of `text`.
    std::vector<std::pair<std::size_t, std::size_t>> matchRanges(std::string_view text) const;
    /// `text` with every match replaced by `replacement`, taken literally.
    std::string replacingMatches(std::string_view text, std::string_view replacement) const;

private:
    struct Pattern;
    std::unique_ptr<const Pattern> pattern_;
};

} // namespace td
