#pragma once
// A release as the update report shows it: a validated release of the version list, or a version
// the user set by hand (which has no source).

#include "TDCore/Records/Version.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/Date.hpp"
#include "TDUpdates/VersionList/FeedRelease.hpp"
#include "TDUpdates/VersionList/FeedSource.hpp"

#include <optional>
#include <string>

namespace td {

struct LatestRelease {
    /// The validated version text of the list, or the hand-set text as stored.
    std::string rawVersion;
    /// `rawVersion` parsed.
    Version version;
    /// The vendor's download page.
    std::optional<URL> downloadURL;
    std::optional<URL> releaseNotesURL;
    /// Absent for a version set by hand.
    std::optional<FeedSource> source;
    /// When the source last checked the release; for a hand-set version, when it was set.
    Date checkedAt;
    /// The installer offered for download.
    std::optional<FeedInstaller> installer;

    friend bool operator==(const LatestRelease&, const LatestRelease&) = default;
};

} // namespace td
