/*
 * Measures and paints a chip from its look alone. The widget passes its own look and its palette's
 * appearance to the same static functions that other painters call, so both ways give the same
 * picture. Measuring and drawing must use the same font, or the label would no longer match its
 * padding.
 */
#include "Tandrel/Theme/FormatChip.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace td {

namespace {

constexpr int horizontalPadding = 5;
constexpr int chipHeight = 16;

} // namespace

FormatChip::FormatChip(FormatChipLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {
    setObjectName(QStringLiteral("formatChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont FormatChip::chipFont(bool struck) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    font.setStrikeOut(struck);
    return font;
}

QSize FormatChip::sizeFor(const FormatChipLook& look) {
    const QFontMetricsF metrics(chipFont(look.struck));
    // Rounded up so the label is not cut: 30.2 px of text gives 31 + 2 * 5 = 41 px.
    const auto textWidth =
        static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(look.label))));
    return {textWidth + 2 * horizontalPadding, chipHeight};
}

QSize FormatChip::sizeHint() const {
    return sizeFor(look_);
}

void FormatChip::paint(QPainter& painter, const QRect& rect, const FormatChipLook& look,
                       Appearance appearance) {
    // The caller's painter gets back its own pen, brush, font and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The border is drawn inside the chip's rectangle: a stroke centred on the edge would lose its
    // outer half to the widget's clip.
    QPen border(themeColor(look.border, appearance), 1);
    border.setJoinStyle(Qt::MiterJoin);
    border.setMiterLimit(10);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // A 1 px pen centred half a pixel inside covers just the outermost pixels: for a width of 41
    // it runs from 0.5 to 40.5.
    painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));

    painter.setFont(chipFont(look.struck));
    painter.setPen(themeColor(look.text, appearance));
    painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(look.label));
    painter.restore();
}

void FormatChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), look_, appearanceOf(palette()));
}

} // namespace td
