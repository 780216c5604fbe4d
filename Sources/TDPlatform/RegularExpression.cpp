#include "TDPlatform/RegularExpression.hpp"

#include <stdexcept>
#include <unicode/regex.h>
#include <unicode/utext.h>

namespace td {

struct RegularExpression::Pattern {
    std::unique_ptr<icu::RegexPattern> compiled;
};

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

RegularExpression::~RegularExpression() = default;
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;

std::vector<std::pair<std::size_t, std::size_t>> RegularExpression::matchRanges(std::string_view text) const {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    UErrorCode status = U_ZERO_ERROR;
    // Native indices of a UTF-8 UText are byte offsets, also where the bytes are not valid UTF-8.
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    const std::unique_ptr<UText, decltype(&utext_close)> utextOwner(utext, &utext_close);
    if (U_FAILURE(status)) {
        return ranges;
    }
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(status));
    if (U_FAILURE(status) || !matcher) {
        return ranges;
    }
    matcher->reset(utext);
    while (matcher->find(status) && U_SUCCESS(status)) {
        const auto start = matcher->start64(status);
        const auto end = matcher->end64(status);
        if (U_FAILURE(status)) {
            break;
        }
        ranges.emplace_back(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    }
    return ranges;
}

std::string RegularExpression::replacingMatches(std::string_view text, std::string_view replacement) const {
    std::string out;
    out.reserve(text.size());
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
