#pragma once
// A release, and the installer it may offer, as a source or the version list names them, before
// `ReleaseValidator` has judged them. Neither is stored or written as JSON.

#include "TDUpdates/HTTP/URL.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace td {

struct FoundInstaller {
    /// Where the installer is downloaded from.
    URL url;
    /// The name the downloaded file gets.
    std::string fileName;
    /// The expected size in bytes.
    std::optional<std::int64_t> size;

    friend bool operator==(const FoundInstaller&, const FoundInstaller&) = default;
};

struct FoundRelease {
    /// The version as found.
    std::string rawVersion;
    /// A download page.
    std::optional<URL> downloadURL;
    /// A release-notes page.
    std::optional<URL> releaseNotesURL;
    std::optional<FoundInstaller> installer;

    friend bool operator==(const FoundRelease&, const FoundRelease&) = default;
};

} // namespace td
