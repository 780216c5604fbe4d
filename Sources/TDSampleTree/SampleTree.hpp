#pragma once
// A realistic plug-in tree laid out under a folder with the application's sandbox layout: "home"
// and "system" beneath it, the nine standard plug-in folders beneath those. Bundles of all five
// formats, vendor subfolders, data beside their plug-ins, Unused folders, links, and planted
// issues. The same seed and size always give the same tree.

#include "TDPlatform/FileURL.hpp"
#include "TDSampleTree/SampleTreeManifest.hpp"

#include <cstddef>
#include <cstdint>

namespace td {

struct SampleTreeOptions {
    /// Entries with a plug-in extension in the scanned folders (plug-ins, legacy-disabled and
    /// unused bundles). From 40 on, every kind of planted issue is present.
    std::size_t bundles = 300;
    std::uint64_t seed = 1;
    /// Adds, beside the generated entries and not counted in `bundles`, the fixed bundles that
    /// the sandbox's demo scenarios act on (see `SampleDemoFixtures`). The generated part stays
    /// the same as without them.
    bool demoFixtures = false;
};

namespace SampleTree {

/// Lays out the tree under `base` (created when missing) and returns what it planted. Throws
/// `std::runtime_error` when "home" or "system" already exist there or a file cannot be made.
SampleTreeManifest generate(const FileURL& base, const SampleTreeOptions& options);

} // namespace SampleTree
} // namespace td
