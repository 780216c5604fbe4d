/*
 * Classifies one user-perceived character by its first code point alone. firstScalar decodes that
 * code point or gives -1, and the predicates turn -1 into false before they ask ICU for a
 * property. Nothing is kept between calls.
 */
#include "TDPlatform/CharacterProperties.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <unicode/uchar.h>

namespace td::text {
namespace {

/// The first scalar of `character`, or -1 when there is none.
UChar32 firstScalar(std::string_view character) noexcept {
    if (character.empty()) {
        return -1;
    }
    const auto lead = static_cast<unsigned char>(character.front());
    if (lead < 0x80) {
        return lead;
    }
    // The check covers the whole slice, so a bad byte further on also gives -1. It also ensures
    // that the trail bytes read below exist.
    if (!isValidUTF8(character)) {
        return -1;
    }
    const auto byte = [&](std::size_t i) {
        return static_cast<UChar32>(static_cast<unsigned char>(character[i]) & 0x3FU);
    };
    // Two-byte form: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if (lead < 0xE0) {
        return (static_cast<UChar32>(lead & 0x1FU) << 6) | byte(1);
    }
    if (lead < 0xF0) {
        return (static_cast<UChar32>(lead & 0x0FU) << 12) | (byte(1) << 6) | byte(2);
    }
    return (static_cast<UChar32>(lead & 0x07U) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
}

} // namespace

bool isLetterOrNumber(std::string_view character) noexcept {
    const UChar32 scalar = firstScalar(character);
    if (scalar < 0) {
        return false;
    }
    // The mask has one bit set, that of the scalar's category, so a single AND tests several
    // categories.
    const auto mask = U_GET_GC_MASK(scalar);
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool isNumber(std::string_view character) noexcept {
    const UChar32 scalar = firstScalar(character);
    return scalar >= 0 && (U_GET_GC_MASK(scalar) & U_GC_N_MASK) != 0;
}

bool isControlOrLineSeparator(std::string_view character) noexcept {
    const UChar32 scalar = firstScalar(character);
    return scalar >= 0 && (U_GET_GC_MASK(scalar) & (U_GC_CC_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) != 0;
}

bool isWhitespace(std::string_view character) noexcept {
    const UChar32 scalar = firstScalar(character);
    return scalar >= 0 && u_isUWhiteSpace(scalar) != 0;
}

bool isBlank(std::string_view character) noexcept {
    const UChar32 scalar = firstScalar(character);
    // A tab is a control character (Cc) to Unicode, not a space separator, so it needs its own
    // test.
    return scalar == '\t' || (scalar >= 0 && u_charType(scalar) == U_SPACE_SEPARATOR);
}

} // namespace td::text
