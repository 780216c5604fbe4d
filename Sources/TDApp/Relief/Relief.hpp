#pragma once
// The relief's contour lines: a procedural height field of three waves, with a soft bump under the
// cursor, sampled on a square grid once and cut by evenly spaced thresholds with marching squares.
// Pure functions of their arguments; safe on any thread.

#include "TDApp/Relief/ReliefLine.hpp"

#include <optional>
#include <vector>

namespace td {

/// Heights sampled at x = j × step, y = i × step for j = 0 … cols + 1 and i = 0 … rows + 1, stored
/// row by row: the grid reaches at least one step past the right and bottom edges.
struct ReliefHeightGrid {
    int cols = 0;
    int rows = 0;
    double step = 0;
    std::vector<double> samples;

    double at(int row, int column) const {
        return samples[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols + 2) +
                       static_cast<std::size_t>(column)];
    }
};

namespace Relief {

/// The field's height at `point`; with a cursor, 0.5 higher at the cursor and falling off as
/// exp(−d² / 16200) with the squared distance d².
double height(ReliefPoint point, double seed, double phase, std::optional<ReliefPoint> cursor);

/// The grid of `size` (positive width and height) with `step` (positive): cols and rows are the
/// integer parts of width / step and height / step.
ReliefHeightGrid sampledHeights(ReliefSize size, double seed, double phase, std::optional<ReliefPoint> cursor,
                                double step);

/// The segments where the field crosses each of `thresholds` (ascending), one list per
/// threshold, found cell by cell, column by column. A corner exactly on a threshold gives no
/// crossing on its two edges; a saddle cell gives two segments (top to right crossing, bottom to
/// left crossing), unresolved.
std::vector<std::vector<ReliefSegment>> contours(const ReliefHeightGrid& grid,
                                                 const std::vector<double>& thresholds);

/// `levels` lines from the lowest threshold (−1.7) to the highest (below 1.7), every 8th strong.
/// A width or height not greater than 0 gives `levels` lines without segments. Preconditions:
/// `step` positive, `levels` not negative, width and height finite.
std::vector<ReliefLine> lines(ReliefSize size, double seed, double phase, std::optional<ReliefPoint> cursor,
                              double step, int levels);

} // namespace Relief
} // namespace td
