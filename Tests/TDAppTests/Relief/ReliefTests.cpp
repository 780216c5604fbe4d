/*
 * Checks the contour lines drawn over a computed height field. Relief::height gives the height at
 * a point, Relief::sampledHeights evaluates it on a grid, Relief::contours finds where the grid's
 * cells cross given thresholds, and Relief::lines yields one line per level for a canvas size. The
 * tests take these steps one at a time with small grids that can be worked out by hand, then
 * compare the whole chain with stored numbers. The order of segments is part of what is compared,
 * not just their position.
 */
#include "TDApp/Relief/Relief.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace td {

// GoogleTest finds this function through the namespace of ReliefSegment, so it has to stand in td
// itself; inside the unnamed namespace below it would not be found and failures would not print
// coordinates.
void PrintTo(const ReliefSegment& segment, std::ostream* out) {
    *out << "(" << segment.start.x << ", " << segment.start.y << ")-(" << segment.end.x << ", "
         << segment.end.y << ")";
}

namespace {

constexpr double step = 8;
constexpr int levels = 28;

/// One cell of 8 × 8 with the corner heights a (top left), b (top right), e (bottom right) and d
/// (bottom left).
ReliefHeightGrid oneCell(double a, double b, double e, double d) {
    // Samples are stored row by row from left to right, so d comes before e although the
    // parameters go round the cell. A grid of 0 columns and 0 rows still has 2 × 2 samples, which
    // is one cell.
    return {0, 0, step, {a, b, d, e}};
}

/// A sum over every segment that changes when a coordinate, a segment's direction or the order of
/// segments within a line changes.
double checksum(const std::vector<ReliefLine>& lines) {
    double total = 0;
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.segments.size(); ++i) {
            const auto& [start, end] = line.segments[i];
            total += static_cast<double>(i % 7 + 1) * (start.x + 2 * start.y + 3 * end.x + 4 * end.y);
        }
    }
    return total;
}

TEST(Relief, AnEmptyCanvasGivesEveryLevelWithoutSegments) {
    // A side of zero or less makes the canvas empty. The list still has one entry per level, so an
    // index keeps standing for the same level, and every eighth entry from 0 on stays marked as
    // strong.
    const ReliefSize sizes[] = {{0, 300}, {400, 0}, {0, 0}, {-20, 300}, {400, -1}};
    for (const auto size : sizes) {
        const auto lines = Relief::lines(size, 2.2, 0.1, ReliefPoint{10, 10}, step, levels);
        ASSERT_EQ(lines.size(), 28u) << size.width << "×" << size.height;
        for (int k = 0; k < levels; ++k) {
            EXPECT_TRUE(lines[static_cast<std::size_t>(k)].segments.empty())
                << size.width << "×" << size.height;
            EXPECT_EQ(lines[static_cast<std::size_t>(k)].strong, k == 0 || k == 8 || k == 16 || k == 24)
                << "level " << k;
        }
    }
}

TEST(Relief, NoLevelsGiveNoLines) {
    EXPECT_TRUE(Relief::lines({400, 300}, 2.2, 0.1, std::nullopt, step, 0).empty());
    EXPECT_TRUE(Relief::lines({0, 300}, 2.2, 0.1, std::nullopt, step, 0).empty());
}

TEST(Relief, CellCrossings) {
    // An edge is crossed when its ends lie strictly on opposite sides of the threshold, and the
    // point is interpolated: from −1 to 3 with threshold 0 it lies at 8 · 1/4 = 2. A corner
    // exactly on the threshold therefore crosses neither of its edges. Crossings are listed in the
    // order top, right, bottom, left. A saddle has all four and joins top with right and bottom
    // with left, whichever corners are high.
    const struct {
        const char* name;
        ReliefHeightGrid grid;
        double threshold;
        std::vector<ReliefSegment> segments;
    } cases[] = {
        {"all above", oneCell(1, 2, 3, 4), 0, {}},
        {"one corner below", oneCell(-1, 1, 1, 1), 0, {{{4, 0}, {0, 4}}}},
        {"interpolated on top and bottom", oneCell(-1, 3, 3, -1), 0, {{{2, 0}, {2, 8}}}},
        {"threshold other than zero", oneCell(0.5, 0.5, 2.5, 2.5), 1, {{{8, 2}, {0, 2}}}},
        {"corner on the threshold", oneCell(0, 1, -1, 1), 0, {{{8, 4}, {4, 8}}}},
        {"corner on the threshold, rest on one side", oneCell(0, 1, 1, 1), 0, {}},
        {"two opposite corners on the threshold", oneCell(0, 1, 0, -1), 0, {}},
        {"saddle", oneCell(1, -1, 1, -1), 0, {{{4, 0}, {8, 4}}, {{4, 8}, {0, 4}}}},
        {"saddle, the other way", oneCell(-1, 3, -1, 3), 0, {{{2, 0}, {8, 6}}, {{6, 8}, {0, 2}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Relief::contours(c.grid, {c.threshold}).front(), c.segments) << c.name;
    }
}

TEST(Relief, EachThresholdOfOnePassGetsItsOwnSegments) {
    // Corners from −1 to 3: thresholds on or beyond the lowest and highest corner cross nothing.
    const auto segments = Relief::contours(oneCell(-1, 3, 3, -1), {-2, -1, 0, 1, 3, 4});
    // The result follows the order of the thresholds. Between −1 and 3, threshold 0 lies a quarter
    // of the way along at x = 2 and threshold 1 halfway at x = 4.
    const std::vector<std::vector<ReliefSegment>> expected{{}, {}, {{{2, 0}, {2, 8}}}, {{{4, 0}, {4, 8}}},
                                                           {}, {}};
    EXPECT_EQ(segments, expected);
}

TEST(Relief, CellsAreWalkedColumnByColumn) {
    // 2 × 2 cells; only the bottom-left corner and the top-right corner lie below the threshold,
    // so the cell in column 0, row 1 and the cell in column 1, row 0 each give one segment.
    const ReliefHeightGrid grid{1, 1, step, {1, 1, -1, 1, 1, 1, -1, 1, 1}};
    // The cell in column 0 comes first although it lies in the lower row; a walk row by row would
    // swap the two segments.
    const std::vector<ReliefSegment> expected{{{4, 16}, {0, 12}}, {{12, 0}, {16, 4}}};
    EXPECT_EQ(Relief::contours(grid, {0}).front(), expected);
}

TEST(Relief, TheCursorRaisesASoftBump) {
    const ReliefPoint point{130, 75};
    const double plain = Relief::height(point, 2.2, 0.1, std::nullopt);
    // Right under the cursor the bump adds its full height of 0.5. It falls off with the squared
    // distance divided by 16200, so both points below, 90 away on each axis, get 0.5 / e, about
    // 0.18.
    EXPECT_NEAR(Relief::height(point, 2.2, 0.1, point) - plain, 0.5, 1e-12);
    // 90² + 90² = 16200
    EXPECT_NEAR(Relief::height(point, 2.2, 0.1, ReliefPoint{220, 165}) - plain, 0.5 / std::exp(1.0), 1e-12);
    EXPECT_NEAR(Relief::height(point, 2.2, 0.1, ReliefPoint{40, -15}) - plain, 0.5 / std::exp(1.0), 1e-12);
}

TEST(Relief, TheGridSamplesTheHeightAtEveryGridPoint) {
    const ReliefPoint cursor{30, 12};
    const auto grid = Relief::sampledHeights({44, 20}, 4.1, -0.2, cursor, step);
    // 44 / 8 and 20 / 8 are rounded down to 5 and 2. Two more samples in each direction close the
    // last cell and add one beyond it, so the grid reaches 48 × 24 and covers the remainder of the
    // canvas.
    ASSERT_EQ(grid.cols, 5);
    ASSERT_EQ(grid.rows, 2);
    ASSERT_EQ(grid.samples.size(), 7u * 4u);
    for (int i = 0; i < grid.rows + 2; ++i) {
        for (int j = 0; j < grid.cols + 2; ++j) {
            // The row index comes first in at, while the point takes x from the column, so i and j
            // change places here.
            EXPECT_EQ(grid.at(i, j), Relief::height({j * step, i * step}, 4.1, -0.2, cursor))
                << i << ", " << j;
        }
    }
}

TEST(Relief, GoldenLines) {
    // Computed once by an independent implementation of the same steps and checked by hand on a
    // grid of 2 × 1 cells.
    EXPECT_NEAR(Relief::height({10, 20}, 2.2, 0.1, std::nullopt), -0.5644025878777758, 1e-12);
    // The counts show which level has changed, the checksum whether coordinates or order have.
    // Under the cursor the field is higher, which moves the last level with segments from 21 to
    // 25.
    const struct {
        const char* name;
        std::optional<ReliefPoint> cursor;
        std::vector<std::size_t> counts;
        double checksum;
    } cases[] = {
        {"no cursor",
         std::nullopt,
         {0,   9,   16,  23,  28, 32, 36, 50, 61, 83, 102, 108, 114, 106,
          101, 122, 139, 106, 83, 64, 48, 28, 0,  0,  0,   0,   0,   0},
         8719534.710065471},
        {"cursor in the middle",
         ReliefPoint{200, 150},
         {0,   5,   15,  20,  25,  29, 34, 38, 53, 64, 96, 102, 108, 109,
          104, 105, 126, 129, 113, 92, 84, 74, 66, 52, 44, 26,  0,   0},
         10367433.290481789},
    };
    for (const auto& c : cases) {
        const auto lines = Relief::lines({400, 300}, 2.2, 0.1, c.cursor, step, levels);
        std::vector<std::size_t> counts;
        for (const auto& line : lines) {
            counts.push_back(line.segments.size());
        }
        EXPECT_EQ(counts, c.counts) << c.name;
        // The sum runs into the millions, so its tolerance is wider than the 1e-12 used for a
        // single height.
        EXPECT_NEAR(checksum(lines), c.checksum, 1e-6) << c.name;
    }
}

} // namespace
} // namespace td
