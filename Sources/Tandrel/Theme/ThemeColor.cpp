/*
 * Maps each colour role to a light and a dark value in one switch, and picks one of the two for
 * the appearance asked for.
 */
#include "Tandrel/Theme/ThemeColor.hpp"

namespace td {
namespace {

struct Pair {
    ColorValue light;
    ColorValue dark;
};

constexpr Pair pairOf(ThemeColor color) {
    switch (color) {
    case ThemeColor::tdBg:
        return {{0xFFFFFF, 1}, {0x0E0E0E, 1}};
    case ThemeColor::tdInk:
        return {{0x0B0B0B, 1}, {0xF4F4F2, 1}};
    case ThemeColor::tdInk2:
        return {{0x4F4F4A, 1}, {0xC2C2BC, 1}};
    case ThemeColor::tdMute:
        return {{0x66665F, 1}, {0xA1A19B, 1}};
    case ThemeColor::tdLine:
        return {{0x0B0B0B, 0.11}, {0xFFFFFF, 0.13}};
    case ThemeColor::tdLine2:
        return {{0x0B0B0B, 0.24}, {0xFFFFFF, 0.28}};
    case ThemeColor::tdWarn:
        return {{0x9A4A00, 1}, {0xF2A65A, 1}};
    case ThemeColor::tdBad:
        return {{0xB3261E, 1}, {0xFF8A80, 1}};
    }
    // Reached only by a value outside the enumeration; both colours are then the default
    // ColorValue, opaque black.
    return {};
}

} // namespace

ColorValue colorValue(ThemeColor color, std::optional<Appearance> appearance) {
    const Pair pair = pairOf(color);
    // An empty optional compares unequal to dark, so it falls to the light value.
    return appearance == Appearance::dark ? pair.dark : pair.light;
}

} // namespace td
