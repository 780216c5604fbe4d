/*
 * Sizes copies of fonts in logical pixels, directly or by way of points.
 */
#include "Tandrel/Theme/ThemeFonts.hpp"

#include <QFontDatabase>
#include <QWidget>

namespace td {

QFont fontOfPixels(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

QFont monospacedFont(const QWidget& widget) {
    constexpr double pixels = 11.5;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // At 96 dpi, 11.5 pixels become 11.5 * 72 / 96 = 8.625 points.
    font.setPointSizeF(pixels * 72.0 / widget.logicalDpiY());
    return font;
}

} // namespace td
