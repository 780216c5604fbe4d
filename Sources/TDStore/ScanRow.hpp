#pragma once
// One completed scan with the counts the caller recorded for it.

#include "TDStore/Timestamp.hpp"

#include <cstdint>

namespace td {

struct ScanRow {
    Timestamp at;
    std::int64_t files = 0;
    std::int64_t brands = 0;

    friend bool operator==(const ScanRow&, const ScanRow&) = default;
};

} // namespace td
