/*
 * Walks each segment one pixel at a time along its longer axis and splits the line's ink there
 * between the two nearest pixels across it. The entry function scales width and coordinates to
 * device pixels and hands every segment to one plotter, which blends straight into the caller's
 * buffer. Segments are blended in the order given, and nothing is carried from one to the next.
 */
#include "Tandrel/Relief/ReliefRaster.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace td {
namespace {

/// Blends the opaque colour `rgb` over a premultiplied pixel with `coverage` out of 256, two
/// channels at a time.
void blend(std::uint32_t& pixel, std::uint32_t rgb, std::uint32_t coverage) {
    // Each channel sits in a 16-bit lane. The two weights add up to 256, so a lane reaches at most
    // 255 * 256 = 65280 and cannot carry into its neighbour; this needs `coverage` to be at most
    // 256. With its alpha byte set, the source's alpha is weighted like its colours, which keeps
    // the result premultiplied.
    const std::uint32_t source = rgb | 0xFF000000u;
    const std::uint32_t rest = 256 - coverage;
    const std::uint32_t redBlue =
        (((source & 0x00FF00FFu) * coverage + (pixel & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
    const std::uint32_t alphaGreen =
        ((((source >> 8) & 0x00FF00FFu) * coverage + ((pixel >> 8) & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
    pixel = redBlue | (alphaGreen << 8);
}

class SegmentPlotter {
public:
    SegmentPlotter(PixelBuffer buffer, const LineInk& ink) : buffer_(buffer), ink_(ink) {}

    void draw(double x0, double y0, double x1, double y1) {
        // Swapping the axes of a steep segment keeps the slope within -1 to 1, so neighbouring
        // steps leave no gap.
        const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
        if (steep) {
            std::swap(x0, y0);
            std::swap(x1, y1);
        }
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const double run = x1 - x0;
        if (run <= 0) {
            return;
        }
        const double slope = (y1 - y0) / run;
        // A line w wide crosses each column over w·√(1+slope²); thinner than a pixel, that is its ink.
        const double columnInk = std::min(1.0, ink_.width * std::sqrt(1 + slope * slope)) * ink_.opacity;
        const auto inkLevel = static_cast<std::uint32_t>(columnInk * 256 + 0.5);
        const int majorLimit = steep ? buffer_.height : buffer_.width;
        const int minorLimit = steep ? buffer_.width : buffer_.height;
        // For example, x0 = 2.3 and x1 = 5.5 give columns 2 to 4; the centre at 5.5 is left to the
        // segment that starts there.
        const int first = std::max(0, static_cast<int>(std::ceil(x0 - 0.5)));
        const int last = std::min(majorLimit, static_cast<int>(std::ceil(x1 - 0.5)));
        const std::ptrdiff_t majorStep = steep ? buffer_.stride : 1;
        const std::ptrdiff_t minorStep = steep ? 1 : buffer_.stride;
        // The line's centre row in 16.16 fixed point, one slope further each column.
        const auto step = static_cast<std::int32_t>(std::lround(slope * 65536));
        // Taking off half a pixel puts row centres on whole numbers: y = 3.75 becomes 3.25, so row
        // 3 gets 192/256 of the ink and row 4 gets 64/256.
        auto centre = static_cast<std::int32_t>(std::lround((y0 + slope * (first + 0.5 - x0) - 0.5) * 65536));
        for (int column = first; column < last; ++column, centre += step) {
            const int minor = centre >> 16;
            const auto below = static_cast<std::uint32_t>((centre >> 8) & 0xFF);
            std::uint32_t* const pixel = buffer_.pixels.data() + column * majorStep;
            if (minor >= 0 && minor < minorLimit) {
                plot(pixel + minor * minorStep, (inkLevel * (256 - below)) >> 8);
            }
            // The shift rounds down, so a centre just above the buffer has `minor` -1 and its
            // lower row, 0, is still drawn.
            if (minor + 1 >= 0 && minor + 1 < minorLimit) {
                plot(pixel + (minor + 1) * minorStep, (inkLevel * below) >> 8);
            }
        }
    }

private:
    void plot(std::uint32_t* pixel, std::uint32_t coverage) const {
        if (coverage != 0) {
            blend(*pixel, ink_.rgb, coverage);
        }
    }

    PixelBuffer buffer_;
    LineInk ink_;
};

} // namespace

void rasterizeSegments(PixelBuffer buffer, std::span<const ReliefSegment> segments, const LineInk& ink,
                       double scale) {
    LineInk scaled = ink;
    scaled.width = ink.width * scale;
    SegmentPlotter plotter(buffer, scaled);
    for (const auto& [start, end] : segments) {
        plotter.draw(start.x * scale, start.y * scale, end.x * scale, end.y * scale);
    }
}

} // namespace td
