#pragma once
// What the sample tree generator planted, so that tests can check that a scan and the issue
// finder report exactly that: the entries each list of a scan must hold, and the planted issues.

#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace td {

struct SampleTreeManifest {
    FileURL home;
    FileURL system;

    // Where a scan of the nine standard roots puts each planted entry.
    std::vector<FileURL> plugins;
    std::vector<FileURL> legacyDisabled;
    std::vector<FileURL> dataItems;
    std::vector<FileURL> unused;
    std::vector<FileURL> unusedDataItems;

    // The planted issues. Files of one group stand newest first (versions differ within a group).
    /// One product's file of one format in two places.
    std::vector<std::vector<FileURL>> installedTwice;
    /// Different products that claim one Audio Unit component or VST3 class.
    std::vector<std::vector<FileURL>> samePluginID;
    /// Plug-ins whose executables hold no arm64 code.
    std::vector<FileURL> intelOnly;
    /// Entries named like plug-ins that are none (no property list, no executable, stray files).
    std::vector<FileURL> notAPlugin;
    /// Data folders and Acustica data files that no bundle beside them owns.
    std::vector<FileURL> orphanData;

    /// The demo scenarios' fixed bundles (all among `plugins`, the Intel-only ones also among
    /// `intelOnly`); none unless asked for.
    std::vector<FileURL> demoFixtures;

    /// Symbolic links among the data items (to folders, some holding plug-ins, and dangling).
    std::vector<FileURL> links;
    /// Products installed in more than one format; they share names and identifiers across
    /// formats and are no issue.
    std::size_t productsInSeveralFormats = 0;

    /// Every entry with a plug-in extension (plug-ins, legacy-disabled and unused bundles), demo
    /// fixtures included.
    std::size_t bundleCount() const { return plugins.size() + legacyDisabled.size() + unused.size(); }
    /// The plug-ins of one format in the plug-in folders.
    std::size_t pluginCount(PluginFormat format) const;

    /// Counts of every kind, and the lists with paths relative to the base folder; the demo
    /// fixtures' count and list only when there are any.
    nlohmann::json toJSON(const FileURL& base) const;
};

} // namespace td
