#pragma once
// Which kind of source checked a vendor or found a release: a vendor web source, the AI web-search
// source, or none.

#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class FeedSource { adapter, claude, none };

template <>
struct RawValues<FeedSource> {
    static constexpr RawValueTable<FeedSource, 3> cases{{
        {FeedSource::adapter, "adapter"},
        {FeedSource::claude, "claude"},
        {FeedSource::none, "none"},
    }};
};

} // namespace td
