#include "Tandrel/LibraryPages/TextButton.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

namespace td {
namespace {

/// Room above and below the text for the focus frame.
constexpr int margin = 1;

} // namespace

TextButton::TextButton(const QString& text, Style style, QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    setText(text);
    setToolTip(style_.elided ? text : QString());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (style_.underlined) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
    setSizePolicy(style_.elided ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))),
            static_cast<int>(std::ceil(metrics.height())) + 2 * margin};
}

QSize TextButton::minimumSizeHint() const {
    return style_.elided ? QSize(0, sizeHint().height()) : sizeHint();
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor ink = themeColor(style_.color, *this);
    if (isDown() || !isEnabled()) {
        ink.setAlphaF(ink.alphaF() * 0.5F);
    }
    painter.setPen(ink);
    const QRect area = rect().adjusted(0, margin, 0, -margin);
    // Only a text wider than the button is cut short: eliding at the exact width can drop the
    // last letters of a text that fits.
    const bool fits = QFontMetricsF(font()).horizontalAdvance(text()) <= area.width();
    const QString shown = fits ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace td
