#pragma once
// The latest release of a product, of a vendor's whole line or of an outside application, as the
// version list publishes it, with the installer that may be downloaded directly.

#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Date.hpp"
#include "TDUpdates/VersionList/FeedSource.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td {

struct FeedInstaller {
    /// Where the installer is downloaded from.
    URL url;
    /// The name the downloaded file gets.
    std::string fileName;
    /// The expected size in bytes.
    std::optional<std::int64_t> size;
    /// A digest of the installer, carried along and never compared.
    std::optional<std::string> sha256;

    friend bool operator==(const FeedInstaller&, const FeedInstaller&) = default;
};

struct FeedRelease {
    /// The version as published; judged before it is shown.
    std::string version;
    /// The vendor's download page.
    std::optional<URL> download;
    /// The release-notes page.
    std::optional<URL> notes;
    FeedSource source;
    /// When the release was found or last confirmed.
    Date checkedAt;
    std::optional<FeedInstaller> installer;

    friend bool operator==(const FeedRelease&, const FeedRelease&) = default;
};

} // namespace td
