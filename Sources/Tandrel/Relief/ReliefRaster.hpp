#pragma once
// Draws the relief's thin contour lines straight into a premultiplied 32-bit pixel buffer: each
// segment an antialiased line one pixel across whose ink is its width times its opacity, blended
// column by column (or row by row for steep segments). The relief has some twelve thousand short
// segments a frame; a general stroker spends far more on setting up each of them than on its few
// pixels, and the lines are all thinner than a pixel, where a coverage line of the same ink looks
// the same.

#include "TDApp/Relief/ReliefLine.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace td {

/// A premultiplied ARGB buffer of `width` × `height` pixels, `stride` pixels per row.
struct PixelBuffer {
    std::span<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    int stride = 0;
};

/// How one line is inked: its colour (0xRRGGBB), its opacity and its width in pixels.
struct LineInk {
    std::uint32_t rgb = 0;
    double opacity = 1;
    double width = 1;
};

/// Blends `segments`, scaled by `scale` (device pixels per point), over `buffer`. Pixels outside
/// the buffer are skipped. A segment covers the pixel columns whose centres lie in [start, end),
/// so segments that meet at a point do not ink that pixel twice.
void rasterizeSegments(PixelBuffer buffer, std::span<const ReliefSegment> segments, const LineInk& ink,
                       double scale = 1);

} // namespace td
