#pragma once
// Painting the relief's contour lines in the ink colour: strong lines at opacity 0.5 and 0.9 px
// wide, the others at opacity 0.18 and 0.5 px wide. The lines are drawn into an image of the area
// in device pixels, which is then painted in one step; the caller keeps that image from frame to
// frame, so a frame neither allocates nor faults in a new one.

#include "TDApp/Relief/ReliefLine.hpp"

#include <QColor>
#include <QImage>
#include <QSize>
#include <vector>

class QPainter;

namespace td {

/// Paints `lines` over the area of `size` at the painter's origin, drawing them in `scratch`
/// (made anew only when the area's size in device pixels changes).
void paintReliefLines(QPainter& painter, QImage& scratch, QSize size, const std::vector<ReliefLine>& lines,
                      const QColor& ink);

} // namespace td
