/*
 * Checks how a section title fits its text to a width: the font starts at 52 px, may shrink to 26,
 * and at that size the text is cut with an ellipsis if two lines do not hold it. The height for a
 * width, the layout and the drawn font have to agree, so the first test reads them from the same
 * title.
 */
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/TitleFont.hpp"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace td {
namespace {

enum class Fit { fullSize, shrunk, truncated };

TEST(SectionTitle, ShrinksToHalfSizeBeforeTruncating) {
    const struct {
        const char* text;
        int width;
        Fit fit;
    } cases[] = {
        {"Updates", 800, Fit::fullSize},
        {"Brand Name Audio", 700, Fit::fullSize},
        {"Plug-ins of Brand Name Audio Laboratories", 700, Fit::shrunk},
        {"Plug-ins of Brand Name Audio Laboratories and Friends, Limited, of the Wider World", 500,
         Fit::truncated},
        {"Supercalifragilisticexpialidociousness", 300, Fit::truncated},
    };
    for (const auto& c : cases) {
        SectionTitle title(QString::fromUtf8(c.text));
        // The layout and font size are read below without naming a width, so the title must have
        // its size first.
        title.resize(c.width, title.heightForWidth(c.width));
        const SectionTitleLayout layout = title.layout();
        const QFontMetricsF metrics(title.drawnFont());
        // QFontInfo reports the font really in use, so a size that the font system replaced would
        // fail here.
        EXPECT_EQ(QFontInfo(title.drawnFont()).pixelSize(), title.fontPixelSize()) << c.text;

        switch (c.fit) {
        case Fit::fullSize:
            EXPECT_EQ(title.fontPixelSize(), 52) << c.text;
            EXPECT_FALSE(layout.truncated) << c.text;
            break;
        case Fit::shrunk:
            EXPECT_LT(title.fontPixelSize(), 52) << c.text;
            EXPECT_GT(title.fontPixelSize(), 26) << c.text;
            EXPECT_FALSE(layout.truncated) << c.text;
            // Joining the lines with spaces must give back the whole text, so a wrap may break
            // only at a space and lose nothing.
            EXPECT_EQ(layout.lines.join(u' '), QString::fromUtf8(c.text).toUpper()) << c.text;
            break;
        case Fit::truncated:
            EXPECT_EQ(title.fontPixelSize(), 26) << c.text;
            EXPECT_TRUE(layout.truncated) << c.text;
            // This holds for the single long word too: with no space to break at, it still has to
            // fill two lines.
            ASSERT_EQ(layout.lines.size(), 2) << c.text;
            EXPECT_TRUE(layout.lines[1].endsWith(QChar(0x2026)))
                << c.text << " " << layout.lines[1].toStdString();
            break;
        }
        EXPECT_LE(layout.lines.size(), 2) << c.text;
        for (const QString& line : layout.lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), c.width) << c.text << ": " << line.toStdString();
        }
        EXPECT_EQ(title.heightForWidth(c.width), static_cast<int>(std::ceil(layout.height))) << c.text;
    }
}

TEST(SectionTitle, HeightFollowsTheShrink) {
    const SectionTitle title(
        QStringLiteral("Plug-ins of Brand Name Audio Laboratories and Friends, Limited"));
    const QFontMetricsF halfSize(titleFont(26));
    // Two lines at half size, 3 px closer than the font's spacing.
    EXPECT_EQ(title.heightForWidth(400), static_cast<int>(std::ceil(2 * halfSize.lineSpacing() - 3)));
    // One line has no gap to tighten, so the 3 px are not taken off.
    const QFontMetricsF fullSize(titleFont(52));
    EXPECT_EQ(title.heightForWidth(5000), static_cast<int>(std::ceil(fullSize.lineSpacing())));
}

// The sharp s becomes SS, so five letters turn into the six of GRÖSSE, and the i of iPad must
// become a plain I, not the dotted capital of Turkish. The text property keeps the spelling it was
// given.
TEST(SectionTitle, TextIsUpperCasedWithoutTheLocalesRules) {
    SectionTitle title(QStringLiteral("Größe of the iPad"));
    title.resize(4000, 100);
    EXPECT_EQ(title.property("text").toString(), QStringLiteral("Größe of the iPad"));
    EXPECT_EQ(title.layout().lines, QStringList{QStringLiteral("GRÖSSE OF THE IPAD")});
}

} // namespace
} // namespace td
