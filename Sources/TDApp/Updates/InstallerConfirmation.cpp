/*
 * Copies names and sizes out of the download requests and works out the space figures from the
 * public fields on each call, so a changed field changes the answers.
 */
#include "TDApp/Updates/InstallerConfirmation.hpp"

#include "TDApp/Installers/InstallerDownloader.hpp"

#include <algorithm>
#include <limits>

namespace td {

InstallerConfirmation InstallerConfirmation::of(const std::vector<DownloadRequest>& requests, FileURL folder,
                                                std::optional<std::int64_t> freeSpace) {
    InstallerConfirmation confirmation{.files = {}, .folder = std::move(folder), .freeSpace = freeSpace};
    for (const auto& request : requests) {
        confirmation.files.push_back({request.name, request.installer.fileName, request.installer.size});
    }
    return confirmation;
}

std::int64_t InstallerConfirmation::totalSize() const noexcept {
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t total = 0;
    for (const auto& file : files) {
        // An unknown or negative size counts as 0, which also keeps the subtraction below from
        // overflowing.
        const std::int64_t size = std::max<std::int64_t>(file.size.value_or(0), 0);
        // Compared before adding, because signed overflow is undefined: with 5 left below the
        // maximum, a size of 10 gives the maximum.
        total = size > largest - total ? largest : total + size;
    }
    return total;
}

std::int64_t InstallerConfirmation::neededSpace() const noexcept {
    return InstallerDownloader::needed(totalSize());
}

bool InstallerConfirmation::hasEnoughSpace() const noexcept {
    return !freeSpace || *freeSpace >= neededSpace();
}

} // namespace td
