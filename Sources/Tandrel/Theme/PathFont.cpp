/*
 * Converts a fractional pixel size to points for the widget's resolution.
 */
#include "Tandrel/Theme/PathFont.hpp"

#include <QFontDatabase>
#include <QWidget>

namespace td {

QFont pathFont(const QWidget& widget) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // At 96 dpi, 11.5 * 72 / 96 gives 8.625 points.
    font.setPointSizeF(pathPixels * 72.0 / widget.logicalDpiY());
    return font;
}

} // namespace td
