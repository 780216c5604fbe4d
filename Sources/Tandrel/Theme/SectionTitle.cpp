/*
 * Draws a page's title from a layout computed anew from the text and a width whenever one is
 * needed. Nothing is cached, so the height asked for and the lines painted agree as long as both
 * use the same width. The stored text keeps its own case; upper-casing belongs to the layout.
 */
#include "Tandrel/Theme/SectionTitle.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"
#include "Tandrel/Theme/TitleFont.hpp"

#include <QPainter>
#include <cmath>

namespace td {

namespace {

int ceiled(qreal value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

SectionTitle::SectionTitle(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setObjectName(QStringLiteral("sectionTitle"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SectionTitle::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // The new text may need another height, so the parent layout must ask again; the repaint is
    // needed even when the size stays.
    updateGeometry();
    update();
}

SectionTitleLayout SectionTitle::layout() const {
    return fitSectionTitle(text_, width(), titleFont(sectionTitlePixelSize));
}

QFont SectionTitle::drawnFont() const {
    return titleFont(fontPixelSize());
}

int SectionTitle::heightForWidth(int width) const {
    return ceiled(fitSectionTitle(text_, width, titleFont(sectionTitlePixelSize)).height);
}

QSize SectionTitle::sizeHint() const {
    // Rounded up, so the widest unwrapped line still fits at full size.
    const int width = ceiled(naturalSectionTitleWidth(text_, titleFont(sectionTitlePixelSize)));
    return {width, heightForWidth(width)};
}

QSize SectionTitle::minimumSizeHint() const {
    // A title not yet given a width is one line at full size.
    return {0, heightForWidth(0)};
}

void SectionTitle::paintEvent(QPaintEvent*) {
    const SectionTitleLayout fitted = layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont(fitted.pixelSize));
    painter.setPen(themeColor(ThemeColor::tdInk, *this));
    // Text is drawn from its baseline, so the first line starts one ascent below the top.
    qreal baseline = fitted.ascent;
    for (const QString& line : fitted.lines) {
        painter.drawText(QPointF(0, baseline), line);
        baseline += fitted.lineAdvance;
    }
}

} // namespace td
