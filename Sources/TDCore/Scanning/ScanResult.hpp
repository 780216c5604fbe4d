#pragma once
// What one scan of the plug-in folders found.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/DataItem.hpp"
#include "TDPlatform/FileURL.hpp"

#include <vector>

namespace td {

struct ScanResult {
    std::vector<BundleRecord> plugins;
    std::vector<BundleRecord> legacyDisabled;
    std::vector<DataItem> dataItems;
    std::vector<BundleRecord> unused;
    std::vector<DataItem> unusedDataItems;
    std::vector<FileURL> unreadableFolders;

    /// The bundle records: plug-ins, then legacy-disabled, then unused ones.
    std::vector<BundleRecord> all() const {
        std::vector<BundleRecord> out;
        out.reserve(plugins.size() + legacyDisabled.size() + unused.size());
        out.insert(out.end(), plugins.begin(), plugins.end());
        out.insert(out.end(), legacyDisabled.begin(), legacyDisabled.end());
        out.insert(out.end(), unused.begin(), unused.end());
        return out;
    }

    friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

} // namespace td
