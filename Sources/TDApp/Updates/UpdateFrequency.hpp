#pragma once
// How often the version list is downloaded: the user's choice in the settings.

#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class UpdateFrequency { daily, weekly, manually };

template <>
struct RawValues<UpdateFrequency> {
    static constexpr RawValueTable<UpdateFrequency, 3> cases{{{UpdateFrequency::daily, "daily"},
                                                              {UpdateFrequency::weekly, "weekly"},
                                                              {UpdateFrequency::manually, "manually"}}};
};

} // namespace td
