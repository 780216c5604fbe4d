#pragma once
// The sandbox's installer transport: writes a file of the demo size for the address's file name
// in five paced steps, without any network. An address whose path holds "demo-slow" pauses for an
// hour at 40 percent (until cancelled); one that holds "demo-fail" gives a file that the demo
// verifier rejects.

#include "TDApp/Installers/FileDownloading.hpp"

#include <chrono>

namespace td::UpdatesDemo {

class Downloader final : public FileDownloading {
public:
    Downloader() = default;
    /// With other pauses, for tests.
    Downloader(std::chrono::milliseconds step, std::chrono::milliseconds slowPause)
        : step_(step), slowPause_(slowPause) {}

    /// The redirect test is not used. Replaces any file at the destination. Throws
    /// `FileDownloadError::file` when the file cannot be written or sized, and
    /// `FileDownloadError::cancelled` when `stop` is requested during a pause; either way the file
    /// it began is removed.
    HTTPResponse download(const URL& url, const FileURL& destination, const RedirectTest& redirectAllowed,
                          const ProgressSink& progress, std::stop_token stop = {}) const override;

private:
    std::chrono::milliseconds step_ = std::chrono::milliseconds(60);
    std::chrono::milliseconds slowPause_ = std::chrono::hours(1);
};

} // namespace td::UpdatesDemo
