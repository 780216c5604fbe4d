/*
 * Lines up an icon, a wrapping text and, when a title is given, a button in one row, then paints
 * the border itself on top of what QFrame draws.
 */
#include "Tandrel/LibraryPages/WarningRow.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace td {
namespace {

constexpr int iconSize = 16;

} // namespace

WarningRow::WarningRow(const QString& text, const std::optional<QString>& actionTitle, QWidget* parent)
    : QFrame(parent) {
    auto* const layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);

    auto* const icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("warning-icon"));
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
    layout->addWidget(icon, 0, Qt::AlignTop);

    label_ = new QLabel(text, this);
    label_->setObjectName(QStringLiteral("warning-text"));
    label_->setWordWrap(true);
    // Together with the stretch of 1, this gives the text all the width that the icon and button
    // leave.
    label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(label_, 1, Qt::AlignTop);

    // Without a title the pointer stays null, so callers of button() must check it.
    if (actionTitle) {
        button_ = new QPushButton(*actionTitle, this);
        button_->setObjectName(QStringLiteral("warning-button"));
        button_->setAutoDefault(false);
        layout->addWidget(button_, 0, Qt::AlignTop);
    }
}

void WarningRow::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(themeColor(ThemeColor::tdWarn, *this), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom: for a
    // widget 100 wide, a rectangle of 99 covers pixels 0 to 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace td
