/*
 * Checks the chip in two stages: formatChipLook turns a format, a count and two flags into a plain
 * look value, and a widget built from such a look must carry its label and strike and take its
 * size from the chip font. The first test needs no widget, so a wrong label or colour shows up
 * apart from any measuring.
 */
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/FormatChipLook.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// The strike is the opposite of isOn, and a warning sets both colours whether on or off: aax with
// 3, off and warning, gives "AAX 3" struck in tdWarn. A count of 0 is still printed; nullopt
// leaves the number out.
TEST(FormatChip, LabelStrikeAndColours) {
    const struct {
        const char* name;
        PluginFormat format;
        std::optional<long long> count;
        bool isOn;
        bool isWarning;
        FormatChipLook look;
    } cases[] = {
        {"VST3 on",
         PluginFormat::vst3,
         std::nullopt,
         true,
         false,
         {"VST3", false, ThemeColor::tdInk, ThemeColor::tdInk}},
        {"VST3 12 on",
         PluginFormat::vst3,
         12,
         true,
         false,
         {"VST3 12", false, ThemeColor::tdInk, ThemeColor::tdInk}},
        {"AU 0 on", PluginFormat::au, 0, true, false, {"AU 0", false, ThemeColor::tdInk, ThemeColor::tdInk}},
        {"CLAP warning on",
         PluginFormat::clap,
         std::nullopt,
         true,
         true,
         {"CLAP", false, ThemeColor::tdWarn, ThemeColor::tdWarn}},
        {"AAX warning off",
         PluginFormat::aax,
         3,
         false,
         true,
         {"AAX 3", true, ThemeColor::tdWarn, ThemeColor::tdWarn}},
        {"VST off",
         PluginFormat::vst,
         std::nullopt,
         false,
         false,
         {"VST", true, ThemeColor::tdMute, ThemeColor::tdLine2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatChipLook(c.format, c.count, c.isOn, c.isWarning), c.look) << c.name;
    }
}

TEST(FormatChip, WidgetIsSixteenHighWithFivePixelsEitherSide) {
    const FormatChip chip(formatChipLook(PluginFormat::vst3, 12, false, false));
    EXPECT_EQ(chip.property("text").toString(), QStringLiteral("VST3 12"));
    EXPECT_TRUE(chip.property("struck").toBool());
    EXPECT_TRUE(FormatChip::chipFont(true).strikeOut());
    EXPECT_EQ(FormatChip::chipFont(false).pixelSize(), 11);
    EXPECT_EQ(chip.sizeHint().height(), 16);
    const qreal textWidth =
        QFontMetricsF(FormatChip::chipFont(true)).horizontalAdvance(QStringLiteral("VST3 12"));
    // Five pixels either side make the 10. The size hint is in whole pixels while the advance can
    // be fractional, hence the tolerance.
    EXPECT_NEAR(chip.sizeHint().width(), textWidth + 10, 1);
}

} // namespace
} // namespace td
