/*
 * Checks the theme's colour table, its conversion to QColor, and the reading of an appearance back
 * from a palette. The first test pins a light and a dark value for the listed roles, the second
 * follows two of them into Qt, and the third runs from an appearance to a palette and back.
 */
#include "Tandrel/Theme/ThemeColor.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QPalette>
#include <gtest/gtest.h>

namespace td {
namespace {

TEST(ThemeColor, ValuesInBothAppearances) {
    const struct {
        ThemeColor color;
        ColorValue light;
        ColorValue dark;
    } cases[] = {
        {ThemeColor::tdBg, {0xFFFFFF, 1}, {0x0E0E0E, 1}},
        {ThemeColor::tdInk, {0x0B0B0B, 1}, {0xF4F4F2, 1}},
        {ThemeColor::tdInk2, {0x4F4F4A, 1}, {0xC2C2BC, 1}},
        {ThemeColor::tdMute, {0x66665F, 1}, {0xA1A19B, 1}},
        {ThemeColor::tdLine, {0x0B0B0B, 0.11}, {0xFFFFFF, 0.13}},
        {ThemeColor::tdLine2, {0x0B0B0B, 0.24}, {0xFFFFFF, 0.28}},
        {ThemeColor::tdWarn, {0x9A4A00, 1}, {0xF2A65A, 1}},
        {ThemeColor::tdBad, {0xB3261E, 1}, {0xFF8A80, 1}},
    };
    for (const auto& c : cases) {
        const int role = static_cast<int>(c.color);
        EXPECT_EQ(colorValue(c.color, Appearance::light), c.light) << role;
        EXPECT_EQ(colorValue(c.color, Appearance::dark), c.dark) << role;
        // Without an appearance the light value is the default.
        EXPECT_EQ(colorValue(c.color, std::nullopt), c.light) << "no appearance, " << role;
    }
}

TEST(ThemeColor, QtColorsKeepTheOpacity) {
    const QColor line = themeColor(ThemeColor::tdLine, Appearance::dark);
    EXPECT_EQ(line.rgb() & 0xFFFFFFu, 0xFFFFFFu);
    // QColor keeps alpha as an integer, so 0.13 comes back slightly rounded and needs a tolerance.
    EXPECT_NEAR(line.alphaF(), 0.13, 0.005);
    EXPECT_EQ(themeColor(ThemeColor::tdBg, Appearance::light), QColor(0xFF, 0xFF, 0xFF));
}

TEST(ThemeColor, AppearanceFollowsThePalettesWindowColour) {
    EXPECT_EQ(appearanceOf(paletteFor(Appearance::dark)), Appearance::dark);
    EXPECT_EQ(appearanceOf(paletteFor(Appearance::light)), Appearance::light);
    // QPalette derives its window colour from the single colour given, so these greys test the
    // dark and light decision without the theme's own palette.
    EXPECT_EQ(appearanceOf(QPalette(QColor(0x30, 0x30, 0x30))), Appearance::dark);
    EXPECT_EQ(appearanceOf(QPalette(QColor(0xD0, 0xD0, 0xD0))), Appearance::light);
}

} // namespace
} // namespace td
