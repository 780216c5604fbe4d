#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// value goes away. Small helpers to lay out files inside it.

#include "TDPlatform/FileURL.hpp"

#include <string>
#include <string_view>

namespace td::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const FileURL& url() const noexcept { return url_; }
    /// The URL of a path relative to the folder.
    FileURL operator/(std::string_view relative) const { return url_.appending(relative); }

    /// Creates the folders of `relative` (and their parents) and returns its URL.
    FileURL makeFolder(std::string_view relative) const;
    /// Writes `contents` to the relative path, creating its folders, and returns its URL.
    FileURL writeFile(std::string_view relative, std::string_view contents = {}) const;
    /// Makes a symbolic link at `relative` that points to `target` (taken as it stands).
    FileURL makeLink(std::string_view relative, std::string_view target) const;

private:
    FileURL url_;
};

} // namespace td::testing
