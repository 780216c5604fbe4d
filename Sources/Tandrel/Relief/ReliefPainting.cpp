#include "Tandrel/Relief/ReliefPainting.hpp"

#include <QPainter>
#include <QPainterPath>

namespace td {
namespace {

QPainterPath pathOf(const ReliefLine& line) {
    QPainterPath path;
    path.reserve(static_cast<int>(2 * line.segments.size()));
    for (const auto& [start, end] : line.segments) {
        path.moveTo(start.x, start.y);
        path.lineTo(end.x, end.y);
    }
    return path;
}

QPen penFor(const ReliefLine& line, QColor ink) {
    ink.setAlphaF(ink.alphaF() * (line.strong ? 0.5F : 0.18F));
    QPen pen(ink, line.strong ? 0.9 : 0.5);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void paintReliefLines(QPainter& painter, const std::vector<ReliefLine>& lines, const QColor& ink) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const auto& line : lines) {
        if (line.segments.empty()) {
            continue;
        }
        painter.strokePath(pathOf(line), penFor(line, ink));
    }
}

} // namespace td
