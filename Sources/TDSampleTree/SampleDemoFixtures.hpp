#pragma once
// The bundles that the sandbox's demo scenarios look for, laid out beside a generated tree when
// asked: products of the vendors the demo version list offers updates for, the "Pro-Q 3" VST3
// that the conflict demo moves, the Pro-Q 4 Audio Unit it puts in its way, and Intel-only files.

#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDSampleTree/SampleBundle.hpp"

#include <cstddef>
#include <vector>

namespace td {

/// One fixture bundle and the index of its folder among the roots it was made for.
struct SampleDemoFixture {
    SampleBundle bundle;
    std::size_t root = 0;
    /// Its executable holds no arm64 code.
    bool intelOnly = false;
};

namespace SampleDemoFixtures {

/// The fixtures in the folders of `roots` (the nine standard roots, in their order). The
/// Intel-only ones come only with `withIntelOnly`. The same roots always give the same bundles.
std::vector<SampleDemoFixture> make(const std::vector<PluginRoot>& roots, bool withIntelOnly);

} // namespace SampleDemoFixtures
} // namespace td
