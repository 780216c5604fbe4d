#pragma once
// The plain geometry of the relief's contour lines: points and sizes in logical pixels (origin top
// left, y downwards) and the segment between two points. No view types, so the lines can be made
// and tested without a display.

namespace td {

struct ReliefPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const ReliefPoint&, const ReliefPoint&) = default;
};

struct ReliefSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const ReliefSize&, const ReliefSize&) = default;
};

struct ReliefSegment {
    ReliefPoint start;
    ReliefPoint end;
    friend bool operator==(const ReliefSegment&, const ReliefSegment&) = default;
};

} // namespace td
