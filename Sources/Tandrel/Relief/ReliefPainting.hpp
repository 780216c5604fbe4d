#pragma once
// Stroking the relief's contour lines: each line one antialiased path in the ink colour, strong
// lines at opacity 0.5 and 0.9 px wide, the others at opacity 0.18 and 0.5 px wide.

#include "TDApp/Relief/ReliefLine.hpp"

#include <QColor>
#include <vector>

class QPainter;

namespace td {

void paintReliefLines(QPainter& painter, const std::vector<ReliefLine>& lines, const QColor& ink);

} // namespace td
