#pragma once
// Finds application bundles in one folder and its immediate sub-folders (a vendor's folder inside
// the Applications folder) by the identifier in their property list. Nothing is cached: every call
// lists the folder again.

#include "TDApp/Updates/AppLocator.hpp"

namespace td {

class FolderAppLocator final : public AppLocator {
public:
    explicit FolderAppLocator(FileURL folder) : folder_(std::move(folder)) {}

    /// The ".app" entries of the folder and of its sub-folders, in listing order, whose
    /// "Contents/Info.plist" is a dictionary whose "CFBundleIdentifier" is exactly `bundleID`.
    /// Bundles are not looked into; an unlistable folder gives none.
    std::vector<FileURL> urls(const std::string& bundleID) const override;

    const FileURL& folder() const noexcept { return folder_; }

private:
    FileURL folder_;
};

} // namespace td
