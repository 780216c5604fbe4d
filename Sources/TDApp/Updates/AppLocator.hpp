#pragma once
// Finds the installed application bundles of a bundle identifier. The standard environment
// searches the Applications folders, the sandbox a plain folder of fake bundles.

#include "TDPlatform/FileURL.hpp"

#include <string>
#include <vector>

namespace td {

class AppLocator {
public:
    virtual ~AppLocator() = default;

    /// The bundles installed under `bundleID`, possibly none.
    virtual std::vector<FileURL> urls(const std::string& bundleID) const = 0;
};

} // namespace td
