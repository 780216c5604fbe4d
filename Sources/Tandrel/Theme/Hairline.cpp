/*
 * Fills its one-pixel-high rectangle with a theme colour looked up at each paint, so no colour is
 * stored that a change of appearance could leave outdated.
 */
#include "Tandrel/Theme/Hairline.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QPainter>

namespace td {

Hairline::Hairline(bool strong, QWidget* parent) : QWidget(parent), strong_(strong) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(strong ? QStringLiteral("hairline-strong") : QStringLiteral("hairline"));
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), themeColor(strong_ ? ThemeColor::tdInk : ThemeColor::tdLine, *this));
}

} // namespace td
