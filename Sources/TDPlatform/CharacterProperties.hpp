#pragma once
// Unicode properties of one user-perceived character (a slice that `text::characters` gives),
// decided by its first scalar. A byte of text that is not valid UTF-8 counts as that byte's
// ASCII character, or as nothing when it is not ASCII.

#include <string_view>

namespace td::text {

/// The first scalar is a letter or a number (general categories L and N).
bool isLetterOrNumber(std::string_view character) noexcept;
/// The first scalar is a number of any kind (general category N: digits, letter-like numbers,
/// fractions and the like).
bool isNumber(std::string_view character) noexcept;
/// The first scalar is a control character or a line or paragraph separator (general categories
/// Cc, Zl and Zp).
bool isControlOrLineSeparator(std::string_view character) noexcept;
/// The first scalar has the White_Space property (spaces, tabs, line breaks, no-break spaces).
bool isWhitespace(std::string_view character) noexcept;
/// The first scalar is a horizontal tab or a space separator (general category Zs): the white
/// space that trimming removes, line breaks excluded.
bool isBlank(std::string_view character) noexcept;

} // namespace td::text
