/*
 * Reads text backwards by whole scalars and reports byte offsets from which suffix rules are
 * built. A rule takes its end from suffixEnd(), looks for a word there with foldedWordStart(), and
 * passes over the blanks before it with whiteSpaceStart().
 */
#include "TDCore/Catalog/TextEndScan.hpp"

#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/UnicodeText.hpp"

namespace td::textEnd {
namespace {

bool isLineTerminator(std::string_view scalar) noexcept {
    return scalar == "\n" || scalar == "\v" || scalar == "\f" || scalar == "\r" || scalar == "\u0085" ||
           scalar == "\u2028" || scalar == "\u2029";
}

bool foldsTo(std::string_view slice, std::string_view word) {
    // ASCII slices are compared in place, without building a folded string. Only the slice is
    // folded, so a `word` with capitals would never match.
    if (text::isASCII(slice)) {
        if (slice.size() != word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < slice.size(); ++i) {
            const char c = slice[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) {
                return false;
            }
        }
        return true;
    }
    return text::caseFolded(slice) == word;
}

} // namespace

std::size_t suffixEnd(std::string_view text) noexcept {
    if (text.empty()) {
        return 0;
    }
    // CR LF is two scalars but one terminator; without this case only the LF would be left out.
    if (text.ends_with("\r\n")) {
        return text.size() - 2;
    }
    const std::size_t last = text::previousScalarStart(text, text.size());
    return isLineTerminator(text.substr(last)) ? last : text.size();
}

std::size_t whiteSpaceStart(std::string_view text, std::size_t end) noexcept {
    while (end > 0) {
        const std::size_t start = text::previousScalarStart(text, end);
        if (!text::isWhitespace(text.substr(start, end - start))) {
            break;
        }
        end = start;
    }
    return end;
}

std::optional<std::size_t> foldedWordStart(std::string_view text, std::size_t end, std::string_view word) {
    // Every scalar folds to at least one character, so the word spans at most its length in scalars.
    std::size_t start = end;
    // The slice grows from the end: for "Acme LLC" and "llc" it tries "C", "LC" and "LLC", then
    // returns 5.
    for (std::size_t scalars = 0; scalars < word.size() && start > 0; ++scalars) {
        start = text::previousScalarStart(text, start);
        if (foldsTo(text.substr(start, end - start), word)) {
            return start;
        }
    }
    return std::nullopt;
}

} // namespace td::textEnd
