/*
 * Measures and paints two strings as one line in the widget's font. The size hints tell the layout
 * how much width the pair wants and how little it can do with, and painting then divides the width
 * actually given.
 */
#include "Tandrel/LibraryPages/TwoToneLine.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace td {

TwoToneLine::TwoToneLine(const QString& text, const QString& tail, ThemeColor tailColor,
                         Qt::TextElideMode elision, QWidget* parent)
    : QWidget(parent), text_(text), tail_(tail), tailColor_(tailColor), elision_(elision) {
    setObjectName(QStringLiteral("twoToneLine"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TwoToneLine::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QSize TwoToneLine::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    // Where eliding is allowed, a layout may squeeze the main text down to nothing.
    return {elision_ == Qt::ElideNone ? sizeHint().width() : metrics.horizontalAdvance(tail_),
            metrics.height()};
}

void TwoToneLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int tailWidth = metrics.horizontalAdvance(tail_);
    // The tail's width is set aside first: 100 wide with a tail of 30 leaves 70 for the main text.
    const QString shown = metrics.elidedText(text_, elision_, std::max(0, width() - tailWidth));
    const int shownWidth = metrics.horizontalAdvance(shown);
    const int baseline = metrics.ascent();
    painter.setPen(themeColor(ThemeColor::tdInk2, *this));
    painter.drawText(0, baseline, shown);
    painter.setPen(themeColor(tailColor_, *this));
    painter.drawText(shownWidth, baseline, tail_);
}

void TwoToneLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Both size hints come from font metrics, so the layout has to ask again.
        updateGeometry();
    }
}

} // namespace td
