#pragma once
// Where a plug-in file stands: in use, in an Unused folder, or renamed the old way with ".disabled".

#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class BundleState { active, unused, legacyDisabled };

template <>
struct RawValues<BundleState> {
    static constexpr RawValueTable<BundleState, 3> cases{{{BundleState::active, "active"},
                                                          {BundleState::unused, "unused"},
                                                          {BundleState::legacyDisabled, "legacyDisabled"}}};
};

} // namespace td
