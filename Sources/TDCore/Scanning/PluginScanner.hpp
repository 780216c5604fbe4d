#pragma once
// Walks the plug-in folders and their Unused siblings and sorts every entry into a scan result:
// plug-in bundles, legacy-disabled bundles, data items, unused bundles and data items, and
// folders that could not be listed. Decides by name first; never writes; never fails.

#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <vector>

namespace td {

class PluginScanner {
public:
    explicit PluginScanner(std::vector<PluginRoot> roots) : roots_(std::move(roots)) {}

    const std::vector<PluginRoot>& roots() const noexcept { return roots_; }

    /// Scans every root, then its Unused sibling, in the order of the roots.
    ScanResult scan() const;

private:
    std::vector<PluginRoot> roots_;
};

} // namespace td
