#include "TDApp/Relief/Relief.hpp"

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

bool isStrong(int level) {
    return level % strongEvery == 0;
}

/// The point where the edge from `from` (height `a`) to `to` (height `b`) crosses `t`, when its
/// ends lie strictly on either side.
std::optional<ReliefPoint> crossing(ReliefPoint from, ReliefPoint to, double a, double b, double t) {
    if ((a - t) * (b - t) >= 0) {
        return std::nullopt;
    }
    const double fraction = (t - a) / (b - a);
    return ReliefPoint{from.x + fraction * (to.x - from.x), from.y + fraction * (to.y - from.y)};
}

/// Adds the segments of the cell with top-left corner (x0, y0) from its crossings, taken in the
/// order top, right, bottom, left.
void addCellSegments(const ReliefHeightGrid& grid, int column, int row, double t,
                     std::vector<ReliefSegment>& segments) {
    const double x0 = column * grid.step;
    const double x1 = x0 + grid.step;
    const double y0 = row * grid.step;
    const double y1 = y0 + grid.step;
    const double a = grid.at(row, column);
    const double b = grid.at(row, column + 1);
    const double e = grid.at(row + 1, column + 1);
    const double d = grid.at(row + 1, column);

    std::array<ReliefPoint, 4> points;
    std::size_t found = 0;
    for (const auto& point : {crossing({x0, y0}, {x1, y0}, a, b, t), crossing({x1, y0}, {x1, y1}, b, e, t),
                              crossing({x1, y1}, {x0, y1}, e, d, t), crossing({x0, y1}, {x0, y0}, d, a, t)}) {
        if (point) {
            points[found++] = *point;
        }
    }
    if (found >= 2) {
        segments.push_back({points[0], points[1]});
    }
    if (found == 4) {
        segments.push_back({points[2], points[3]});
    }
}

} // namespace

double height(ReliefPoint point, double seed, double phase, std::optional<ReliefPoint> cursor) {
    const double x = point.x;
    const double y = point.y;
    const double s = seed;
    double value = 0.35 * std::cos(0.02 * x - 0.01 * y + 2 * s) +
                   0.6 * std::sin(0.007 * (x + y) + 1.3 + s - 0.6 * phase) +
                   std::sin(0.011 * x + s + phase) * std::cos(0.014 * y + 0.7 * s);
    if (cursor) {
        const double dx = x - cursor->x;
        const double dy = y - cursor->y;
        value += bumpHeight * std::exp(-(dx * dx + dy * dy) / bumpSpread);
    }
    return value;
}

ReliefHeightGrid sampledHeights(ReliefSize size, double seed, double phase, std::optional<ReliefPoint> cursor,
                                double step) {
    assert(step > 0);
    ReliefHeightGrid grid{
        static_cast<int>(size.width / step), static_cast<int>(size.height / step), step, {}};
    grid.samples.reserve(static_cast<std::size_t>(grid.cols + 2) * static_cast<std::size_t>(grid.rows + 2));
    for (int i = 0; i <= grid.rows + 1; ++i) {
        for (int j = 0; j <= grid.cols + 1; ++j) {
            grid.samples.push_back(height({j * step, i * step}, seed, phase, cursor));
        }
    }
    return grid;
}

std::vector<ReliefSegment> contour(const ReliefHeightGrid& grid, double threshold) {
    std::vector<ReliefSegment> segments;
    for (int column = 0; column <= grid.cols; ++column) {
        for (int row = 0; row <= grid.rows; ++row) {
            addCellSegments(grid, column, row, threshold, segments);
        }
    }
    return segments;
}

std::vector<ReliefLine> lines(ReliefSize size, double seed, double phase, std::optional<ReliefPoint> cursor,
                              double step, int levels) {
    assert(levels >= 0);
    std::vector<ReliefLine> result;
    result.reserve(static_cast<std::size_t>(levels));
    if (!(size.width > 0) || !(size.height > 0)) {
        for (int level = 0; level < levels; ++level) {
            result.push_back({{}, isStrong(level)});
        }
        return result;
    }
    if (levels == 0) {
        return result;
    }
    const ReliefHeightGrid grid = sampledHeights(size, seed, phase, cursor, step);
    for (int level = 0; level < levels; ++level) {
        const double threshold = level * thresholdRange / levels + lowestThreshold;
        result.push_back({contour(grid, threshold), isStrong(level)});
    }
    return result;
}

} // namespace td::Relief
