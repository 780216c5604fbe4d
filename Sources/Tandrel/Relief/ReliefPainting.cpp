#include "Tandrel/Relief/ReliefPainting.hpp"

#include <QLineF>
#include <QPainter>

namespace td {
namespace {

// A line's segments are disjoint, so stroking them as one list of lines paints the same pixels as
// stroking one path of them, at a third of the cost in Qt's raster engine.
std::vector<QLineF> linesOf(const ReliefLine& line) {
    std::vector<QLineF> lines;
    lines.reserve(line.segments.size());
    for (const auto& [start, end] : line.segments) {
        lines.emplace_back(start.x, start.y, end.x, end.y);
    }
    return lines;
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
        const auto segments = linesOf(line);
        painter.setPen(penFor(line, ink));
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
}

} // namespace td
