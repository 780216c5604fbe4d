#pragma once
// A version the user set by hand for a product, with the time it was set.

#include "TDStore/Timestamp.hpp"

#include <string>

namespace td {

struct ManualVersion {
    std::string version;
    Timestamp at;

    friend bool operator==(const ManualVersion&, const ManualVersion&) = default;
};

} // namespace td
