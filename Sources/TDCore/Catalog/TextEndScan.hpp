#pragma once
// Steps for the name rules that remove a suffix at the end of a text: each reads the text from its
// end, one scalar at a time, and looks at no more than it passes, so that a rule built from them
// takes time linear in what it removes (a long run of blanks costs one pass over it).

#include <cstddef>
#include <optional>
#include <string_view>

namespace td::textEnd {

/// Where a suffix "at the end" ends: before one final line terminator (LF, VT, FF, CR, CR LF,
/// NEL, U+2028, U+2029) when the text has one, else at the end of the text.
std::size_t suffixEnd(std::string_view text) noexcept;

/// The start of the run of white space (Unicode White_Space) that ends at `end`; `end` itself
/// when the scalar before it is not white space.
std::size_t whiteSpaceStart(std::string_view text, std::size_t end) noexcept;

/// The start of the scalars ending at `end` whose full case folding is `word` (lower case), or
/// none. Looks at no more scalars than `word` has characters.
std::optional<std::size_t> foldedWordStart(std::string_view text, std::size_t end, std::string_view word);

} // namespace td::textEnd
