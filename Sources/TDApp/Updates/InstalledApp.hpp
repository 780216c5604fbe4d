#pragma once
// One installed copy of an application of the version list's catalog, with the version text its
// bundle carries.

#include "TDPlatform/FileURL.hpp"
#include "TDUpdates/VersionList/FeedApp.hpp"

#include <string>

namespace td {

struct InstalledApp {
    /// The catalog key of the entry that found it.
    std::string key;
    FeedApp app;
    /// The bundle, exactly as the locator returned it.
    FileURL url;
    /// The bundle's "CFBundleShortVersionString" as read, not trimmed.
    std::string rawVersion;

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

} // namespace td
