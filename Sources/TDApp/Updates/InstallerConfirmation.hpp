#pragma once
// What the download confirmation shows: the installers with their sizes, the folder they are saved
// in and the space free there, and whether that space is enough for them with a tenth to spare.

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td {

struct InstallerConfirmation {
    struct File {
        /// The product's or application's name.
        std::string name;
        std::string fileName;
        /// None when the version list gives no size.
        std::optional<std::int64_t> size;

        friend bool operator==(const File&, const File&) = default;
    };

    /// The confirmation of `requests`, saved to `folder`, which has `freeSpace` bytes free.
    static InstallerConfirmation of(const std::vector<DownloadRequest>& requests, FileURL folder,
                                    std::optional<std::int64_t> freeSpace);

    /// One per request, in the order of the requests.
    std::vector<File> files;
    FileURL folder;
    /// None when the volume's free space cannot be read.
    std::optional<std::int64_t> freeSpace;

    /// The sum of the known sizes; never beyond the largest 64-bit value.
    std::int64_t totalSize() const noexcept;
    /// The total and a tenth more, a fraction of a byte counted whole; never beyond the largest
    /// 64-bit value.
    std::int64_t neededSpace() const noexcept;
    /// True without a free-space figure.
    bool hasEnoughSpace() const noexcept;

    friend bool operator==(const InstallerConfirmation&, const InstallerConfirmation&) = default;
};

} // namespace td
