#pragma once
// A regular expression anchored at the end of the text, with the ASCII characters that a match
// can end with: text that ends in another ASCII character cannot match and is not searched.

#include "TDPlatform/RegularExpression.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace td {

class SuffixPattern {
public:
    /// `finalCharacters`: every ASCII character a match may end with (in every letter case that
    /// matches); a match ending in a non-ASCII character is always looked for.
    SuffixPattern(std::string_view pattern, std::string_view finalCharacters)
        : expression_(pattern), finalCharacters_(finalCharacters) {}

    /// `text` without the match at its end; none when nothing matches.
    std::optional<std::string> removingMatch(std::string_view text) const {
        if (!mayMatch(text)) {
            return std::nullopt;
        }
        const auto ranges = expression_.matchRanges(text);
        if (ranges.empty()) {
            return std::nullopt;
        }
        std::string out;
        std::size_t kept = 0;
        for (const auto& [start, end] : ranges) {
            out.append(text.substr(kept, start - kept));
            kept = end;
        }
        out.append(text.substr(kept));
        return out;
    }

private:
    bool mayMatch(std::string_view text) const {
        // "$" also matches before one line terminator at the very end.
        if (text.ends_with("\r\n")) {
            text.remove_suffix(2);
        } else if (!text.empty() && text.back() >= '\n' && text.back() <= '\r') {
            text.remove_suffix(1);
        }
        if (text.empty()) {
            return false;
        }
        const auto last = static_cast<unsigned char>(text.back());
        return last >= 0x80 || finalCharacters_.find(static_cast<char>(last)) != std::string_view::npos;
    }

    RegularExpression expression_;
    std::string_view finalCharacters_;
};

} // namespace td
