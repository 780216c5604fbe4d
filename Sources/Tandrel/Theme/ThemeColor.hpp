#pragma once
// The eight colours every page, sheet and banner draws with, in both appearances. Pure values:
// descriptions of pages name a colour by its role, and the widgets resolve it for the appearance
// at hand.

#include <cstdint>
#include <optional>

namespace td {

enum class Appearance { light, dark };

enum class ThemeColor { tdBg, tdInk, tdInk2, tdMute, tdLine, tdLine2, tdWarn, tdBad };

/// A 24-bit sRGB value written 0xRRGGBB with an opacity from 0 to 1.
struct ColorValue {
    std::uint32_t rgb = 0;
    double alpha = 1;

    int red() const noexcept { return static_cast<int>((rgb >> 16) & 0xFF); }
    int green() const noexcept { return static_cast<int>((rgb >> 8) & 0xFF); }
    int blue() const noexcept { return static_cast<int>(rgb & 0xFF); }
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

/// The colour's value in `appearance`; an appearance that is neither light nor dark (none) gets
/// the light value.
ColorValue colorValue(ThemeColor color, std::optional<Appearance> appearance);

} // namespace td
