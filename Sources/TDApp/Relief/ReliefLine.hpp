#pragma once
// One contour level of the relief: its segments in the order they were found, and whether the
// level is drawn heavier.

#include "TDApp/Relief/ReliefGeometry.hpp"

#include <vector>

namespace td {

struct ReliefLine {
    std::vector<ReliefSegment> segments;
    bool strong = false;
    friend bool operator==(const ReliefLine&, const ReliefLine&) = default;
};

} // namespace td
