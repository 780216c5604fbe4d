#pragma once
// Finds the installed applications of the real machine. Linux keeps no registry of application
// bundles, so the system's "/Applications" and the home's "Applications" are searched the way the
// folder locator searches, and only bundles whose path lies in one of those two folders are kept.

#include "TDApp/Updates/AppLocator.hpp"

namespace td {

class WorkspaceAppLocator final : public AppLocator {
public:
    explicit WorkspaceAppLocator(FileURL home) : home_(std::move(home)) {}

    /// The bundles of "/Applications", then of the home's "Applications", kept by
    /// `isInApplicationsFolder` and returned as found.
    std::vector<FileURL> urls(const std::string& bundleID) const override;

    /// Whether the standardized path of `url` begins with "/Applications/" or with the
    /// standardized home followed by "/Applications/"; copies elsewhere (a mounted disk image, a
    /// build folder, the Trash) are not installed copies.
    static bool isInApplicationsFolder(const FileURL& url, const FileURL& home);

    const FileURL& home() const noexcept { return home_; }

private:
    FileURL home_;
};

} // namespace td
