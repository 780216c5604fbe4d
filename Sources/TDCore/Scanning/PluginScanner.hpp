#pragma once
// Walks the plug-in folders and their Unused siblings and sorts every entry into a scan result:
// plug-in bundles, legacy-disabled bundles, data items, unused bundles and data items, and
// folders that could not be listed. Decides by name first; never writes; never fails.

#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstddef>
#include <vector>

namespace td {

class PluginScanner {
public:
    explicit PluginScanner(std::vector<PluginRoot> roots) : roots_(std::move(roots)) {}

    const std::vector<PluginRoot>& roots() const noexcept { return roots_; }

    /// Scans every root, then its Unused sibling, in the order of the roots, reading the bundles
    /// on as many threads as the machine has processors (at most 16).
    ScanResult scan() const;
    /// The same scan with the bundles read on at most `threads` threads; the result does not
    /// depend on their number.
    ScanResult scan(std::size_t threads) const;

private:
    std::vector<PluginRoot> roots_;
};

} // namespace td
