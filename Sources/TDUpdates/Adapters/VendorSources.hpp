#pragma once
// The vendor web sources of the version-finding library, in a fixed order.

#include "TDUpdates/Finding/VendorSource.hpp"

#include <memory>
#include <vector>

namespace td::VendorSources {

/// FabFilter, Softube, Cockos, Apple, Ableton and Bitwig; created once and shared read-only.
const std::vector<std::shared_ptr<const VendorSource>>& all();

} // namespace td::VendorSources
