/*
 * Turns a field of waves into contour segments, one list for each threshold. The full path runs
 * through lines, which spaces the thresholds, has sampledHeights evaluate the field once on a
 * grid, lets contours cut each cell, and marks the strong levels. A single point can be asked for
 * through height, which uses the same wave and bump helpers. No state outlives a call; the index
 * in the threshold list is what ties segments to their level.
 */
#include "TDApp/Relief/Relief.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace td::Relief {
namespace {

constexpr double thresholdRange = 3.4;
constexpr double lowestThreshold = -1.7;
constexpr double bumpHeight = 0.5;
constexpr double bumpSpread = 16200;
constexpr int strongEvery = 8;

// The three waves, split so that the grid computes the factors of the third wave once per column
// and once per row; `height` combines the same pieces in the same order.
double crossingWaves(double x, double y, double s, double p) {
    // Both terms mix x and y inside one angle, so they are computed anew for each sample. With the
    // third wave the sum stays within ±1.95, so peaks can rise past the outermost thresholds and
    // get no further line there.
    return 0.35 * std::cos(0.02 * x - 0.01 * y + 2 * s) + 0.6 * std::sin(0.007 * (x + y) + 1.3 + s - 0.6 * p);
}

double columnSine(double x, double s, double p) {
    return std::sin(0.011 * x + s + p);
}

double rowCosine(double y, double s) {
    return std::cos(0.014 * y + 0.7 * s);
}

double bump(double x, double y, ReliefPoint cursor) {
    const double dx = x - cursor.x;
    const double dy = y - cursor.y;
    return bumpHeight * std::exp(-(dx * dx + dy * dy) / bumpSpread);
}

bool isStrong(int level) {
    return level % strongEvery == 0;
}

/// The point where the edge from `from` (height `a`) to `to` (height `b`) crosses `t`, when its
/// ends lie strictly on either side.
std::optional<ReliefPoint> crossing(ReliefPoint from, ReliefPoint to, double a, double b, double t) {
    // A product of zero means a corner lies on t, and it counts as no crossing. A negative product
    // also guarantees that b - a is not zero below. Heights 0.2 and 0.6 with t = 0.3 give the
    // fraction 0.25.
    if ((a - t) * (b - t) >= 0) {
        return std::nullopt;
    }
    const double fraction = (t - a) / (b - a);
    return ReliefPoint{from.x + fraction * (to.x - from.x), from.y + fraction * (to.y - from.y)};
}

/// One cell of the grid: its corners and their heights a (top left), b (top right), e (bottom
/// right) and d (bottom left).
struct Cell {
    // The declaration order matters: x1 and y1 are initialized from x0 and y0.
    double x0, y0, x1, y1;
    double a, b, e, d;

    Cell(const ReliefHeightGrid& grid, int column, int row)
        : x0(column * grid.step), y0(row * grid.step), x1(x0 + grid.step), y1(y0 + grid.step),
          a(grid.at(row, column)), b(grid.at(row, column + 1)), e(grid.at(row + 1, column + 1)),
          d(grid.at(row + 1, column)) {}

    double lowest() const { return std::min({a, b, e, d}); }
    double highest() const { return std::max({a, b, e, d}); }

    /// Adds the segments from the crossings of `t`, taken in the order top, right, bottom, left.
    void addSegments(double t, std::vector<ReliefSegment>& segments) const {
        std::array<ReliefPoint, 4> points;
        std::size_t found = 0;
        for (const auto& point :
             {crossing({x0, y0}, {x1, y0}, a, b, t), crossing({x1, y0}, {x1, y1}, b, e, t),
              crossing({x1, y1}, {x0, y1}, e, d, t), crossing({x0, y1}, {x0, y0}, d, a, t)}) {
            if (point) {
                points[found++] = *point;
            }
        }
        // A corner on the threshold silences its two edges and can leave a single crossing, which
        // draws nothing.
        if (found >= 2) {
            segments.push_back({points[0], points[1]});
        }
        // Four crossings occur when diagonal corners share a side, such as a and e above t, b and
        // d below.
        if (found == 4) {
            segments.push_back({points[2], points[3]});
        }
    }
};

} // namespace

double height(ReliefPoint point, double seed, double phase, std::optional<ReliefPoint> cursor) {
    double value = crossingWaves(point.x, point.y, seed, phase) +
                   columnSine(point.x, seed, phase) * rowCosine(point.y, seed);
    if (cursor) {
        value += bump(point.x, point.y, *cursor);
    }
    return value;
}

ReliefHeightGrid sampledHeights(ReliefSize size, double seed, double phase, std::optional<ReliefPoint> cursor,
                                double step) {
    assert(step > 0);
    ReliefHeightGrid grid{
        static_cast<int>(size.width / step), static_cast<int>(size.height / step), step, {}};
    std::vector<double> columnSines;
    columnSines.reserve(static_cast<std::size_t>(grid.cols + 2));
    for (int j = 0; j <= grid.cols + 1; ++j) {
        columnSines.push_back(columnSine(j * step, seed, phase));
    }
    grid.samples.reserve(static_cast<std::size_t>(grid.cols + 2) * static_cast<std::size_t>(grid.rows + 2));
    for (int i = 0; i <= grid.rows + 1; ++i) {
        const double y = i * step;
        const double cosine = rowCosine(y, seed);
        for (int j = 0; j <= grid.cols + 1; ++j) {
            // Multiplying by the index, rather than adding up steps, keeps rounding errors from
            // growing across the grid.
            const double x = j * step;
            double value =
                crossingWaves(x, y, seed, phase) + columnSines[static_cast<std::size_t>(j)] * cosine;
            if (cursor) {
                value += bump(x, y, *cursor);
            }
            grid.samples.push_back(value);
        }
    }
    return grid;
}

std::vector<std::vector<ReliefSegment>> contours(const ReliefHeightGrid& grid,
                                                 const std::vector<double>& thresholds) {
    assert(std::is_sorted(thresholds.begin(), thresholds.end()));
    std::vector<std::vector<ReliefSegment>> segments(thresholds.size());
    for (int column = 0; column <= grid.cols; ++column) {
        // Both loops include their upper bound because the grid holds one more sample than cells
        // in each direction; Cell reads column + 1 and row + 1.
        for (int row = 0; row <= grid.rows; ++row) {
            // Only thresholds strictly between the cell's lowest and highest corner cross an edge.
            const Cell cell(grid, column, row);
            const double highest = cell.highest();
            // The binary search relies on ascending thresholds. For corners from 0.1 to 0.35 and
            // thresholds 0.1, 0.3 and 0.5, it starts at 0.3 and the loop ends at 0.5.
            for (auto t = std::upper_bound(thresholds.begin(), thresholds.end(), cell.lowest());
                 t != thresholds.end() && *t < highest; ++t) {
                cell.addSegments(*t, segments[static_cast<std::size_t>(t - thresholds.begin())]);
            }
        }
    }
    return segments;
}

std::vector<ReliefLine> lines(ReliefSize size, double seed, double phase, std::optional<ReliefPoint> cursor,
                              double step, int levels) {
    assert(levels >= 0);
    std::vector<ReliefLine> result;
    result.reserve(static_cast<std::size_t>(levels));
    // Written as a negation so that NaN also lands here, before any size is converted to a grid
    // count.
    if (!(size.width > 0) || !(size.height > 0)) {
        for (int level = 0; level < levels; ++level) {
            result.push_back({{}, isStrong(level)});
        }
        return result;
    }
    if (levels == 0) {
        return result;
    }
    std::vector<double> thresholds;
    thresholds.reserve(static_cast<std::size_t>(levels));
    for (int level = 0; level < levels; ++level) {
        // With 17 levels the spacing is 0.2: level 0 lies at -1.7, level 8 at -0.1 and level 16 at
        // 1.5.
        thresholds.push_back(level * thresholdRange / levels + lowestThreshold);
    }
    auto segments = contours(sampledHeights(size, seed, phase, cursor, step), thresholds);
    for (int level = 0; level < levels; ++level) {
        result.push_back({std::move(segments[static_cast<std::size_t>(level)]), isStrong(level)});
    }
    return result;
}

} // namespace td::Relief
