#pragma once
// Tells whether the application bundle on disk is still the build that the daemon started
// from: the bundle version seen at start against the one on disk now.

#include "TDPlatform/FileURL.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace td {

class HelperBundleStamp {
public:
    using VersionReader = std::function<std::optional<std::string>()>;

    HelperBundleStamp(std::optional<std::string> launched, VersionReader current);

    /// True when the version on disk differs from the launched one. A version that cannot be
    /// read is never stale; a stamp launched without a version takes the first it reads.
    bool isStale();

    /// "CFBundleVersion" of the "Info.plist" two folders above the executable (a number is read
    /// as its text); none for a missing file, a file that is no property list, or no such text.
    static std::optional<std::string> bundleVersion(const FileURL& executable);

private:
    std::mutex lock_;
    std::optional<std::string> launched_;
    VersionReader current_;
};

} // namespace td
