/*
 * Turns contour lines into pixels in a reusable image and paints that image once.
 * paintReliefLines() sizes and clears the image and wraps its memory as a pixel buffer;
 * drawInStrips() then feeds the rasterizer strip by strip from left to right.
 */
#include "Tandrel/Relief/ReliefPainting.hpp"

#include "Tandrel/Relief/ReliefRaster.hpp"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace td {
namespace {

LineInk inkFor(const ReliefLine& line, const QColor& ink) {
    // The ink's own alpha counts too: at alpha 0.5 a strong line gets opacity 0.25.
    const double opacity = ink.alphaF() * (line.strong ? 0.5 : 0.18);
    return {static_cast<std::uint32_t>(ink.rgb()) & 0xFFFFFFu, opacity, line.strong ? 0.9 : 0.5};
}

/// The lines' segments come column by column. Drawing every line's segments of one strip of columns
/// before the next strip keeps the pixels being blended in the cache; drawn line by line, each of
/// the 28 lines would sweep the whole image.
constexpr double stripWidth = 8;

// A segment may run from right to left, so the smaller x decides its strip.
double leftOf(const ReliefSegment& segment) {
    return std::min(segment.start.x, segment.end.x);
}

void drawInStrips(const PixelBuffer& buffer, const std::vector<ReliefLine>& lines, const QColor& ink,
                  double scale, double width) {
    // For each line, how many of its segments are already drawn; the next strip resumes there.
    std::vector<std::size_t> drawn(lines.size(), 0);
    for (double edge = stripWidth;; edge += stripWidth) {
        // The last strip takes everything left over, even beyond the width. A width of 20 gives
        // edges 8, 16 and 24, the third being last.
        const bool last = edge >= width;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& segments = lines[i].segments;
            std::size_t end = drawn[i];
            while (end < segments.size() && (last || leftOf(segments[end]) < edge)) {
                ++end;
            }
            rasterizeSegments(buffer, std::span(segments).subspan(drawn[i], end - drawn[i]),
                              inkFor(lines[i], ink), scale);
            drawn[i] = end;
        }
        if (last) {
            return;
        }
    }
}

} // namespace

void paintReliefLines(QPainter& painter, QImage& scratch, QSize size, const std::vector<ReliefLine>& lines,
                      const QColor& ink) {
    const double scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up to cover the whole area: 101 units at scale 1.25 need 127 pixels.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * scale)),
                       static_cast<int>(std::ceil(size.height() * scale)));
    if (pixels.isEmpty()) {
        return;
    }
    if (scratch.size() != pixels || scratch.format() != QImage::Format_ARGB32_Premultiplied) {
        scratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    QImage& image = scratch;
    image.setDevicePixelRatio(1);
    // The image still holds the previous frame's lines.
    image.fill(Qt::transparent);
    const PixelBuffer buffer{
        {reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::size_t>(image.sizeInBytes() / 4)},
        image.width(),
        image.height(),
        static_cast<int>(image.bytesPerLine() / 4),
    };
    drawInStrips(buffer, lines, ink, scale, size.width());
    // Maps image pixels one to one onto device pixels; at ratio 1 the image would be painted
    // enlarged by the scale.
    image.setDevicePixelRatio(scale);
    painter.drawImage(QPointF(0, 0), image);
}

} // namespace td
