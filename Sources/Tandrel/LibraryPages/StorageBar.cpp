#include "Tandrel/LibraryPages/StorageBar.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QPainter>
#include <algorithm>

namespace td {

StorageBar::StorageBar(double share, QWidget* parent) : QWidget(parent), share_(share) {
    setObjectName(QStringLiteral("storage-bar"));
    setFixedHeight(height);
    setMinimumWidth(minimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StorageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF track(rect());
    const double filled = std::clamp(share_, 0.0, 1.0) * track.width();
    QRectF fill = track;
    fill.setWidth(filled);
    if (layoutDirection() == Qt::RightToLeft) {
        fill.moveRight(track.right());
    }
    painter.fillRect(fill, themeColor(ThemeColor::tdInk, *this));
    // The outline lies inside the track: a stroke centred on the edge would lose half to the clip.
    painter.setPen(QPen(themeColor(ThemeColor::tdLine2, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(track.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace td
