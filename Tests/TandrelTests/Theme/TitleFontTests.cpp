/*
 * Checks that the title face loads from the embedded resources, that a system face with the same
 * weight and size stands in for it, and that a bad file yields no family.
 */
#include "Tandrel/Theme/TitleFont.hpp"

#include <QFile>
#include <QFontInfo>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace td {
namespace {

TEST(TitleFont, EmbeddedFaceLoadsFromTheResources) {
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(titleFontResource)));
    ASSERT_TRUE(titleFontFamily().has_value());
    EXPECT_EQ(*titleFontFamily(), QStringLiteral("Archivo Expanded Black"));

    // QFontInfo reports the font Qt really matched, whereas QFont would only repeat the request.
    const QFontInfo drawn(titleFont(52));
    EXPECT_EQ(drawn.family(), *titleFontFamily());
    EXPECT_EQ(drawn.pixelSize(), 52);
    EXPECT_EQ(drawn.weight(), QFont::Black);
    EXPECT_EQ(QFontInfo(titleFont(20)).pixelSize(), 20);
}

TEST(TitleFont, FallbackIsTheSystemFaceBlackAndExpanded) {
    for (const int size : {52, 26, 20}) {
        // Passing no family forces the fallback even though the embedded face is available.
        const QFont fallback = titleFont(std::nullopt, size);
        EXPECT_EQ(fallback.pixelSize(), size);
        EXPECT_EQ(fallback.weight(), QFont::Black) << size;
        EXPECT_EQ(fallback.stretch(), QFont::Expanded) << size;
    }
}

TEST(TitleFont, FileThatIsMissingOrNoFontRegistersNothing) {
    EXPECT_EQ(registeredFontFamily(QStringLiteral(":/Fonts/Missing.ttf")), std::nullopt);
    QTemporaryFile notAFont;
    ASSERT_TRUE(notAFont.open());
    notAFont.write("not a font");
    // Closing flushes the text to disk; the file itself lasts until notAFont is destroyed.
    notAFont.close();
    EXPECT_EQ(registeredFontFamily(notAFont.fileName()), std::nullopt);
}

} // namespace
} // namespace td
