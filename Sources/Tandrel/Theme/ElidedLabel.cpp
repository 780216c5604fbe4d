/*
 * Keeps the full text apart from the displayed one and shortens it afresh after each resize or
 * font change, so a label that is widened again gets its words back.
 */
#include "Tandrel/Theme/ElidedLabel.hpp"

#include <QEvent>
#include <QFontMetrics>

namespace td {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), fullText_(text) {
    setTextFormat(Qt::PlainText);
    setToolTip(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    elide();
}

QSize ElidedLabel::sizeHint() const {
    // Measured from the full text, since a hint taken from the shortened one would keep the label
    // from growing back.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(fullText_) + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label.
    return {0, sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
    }
}

void ElidedLabel::elide() {
    setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, contentsRect().width()));
}

} // namespace td
