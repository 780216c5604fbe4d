#pragma once
// Fetches the installers the user chose into the downloads folder, one at a time, and verifies
// each finished file before it is offered as ready. Requests wait in a queue; the state of every
// request is kept in a map that is published whole, on a stream of the newest value, after every
// change. All operations may be called from any thread; one worker thread processes the queue.

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDApp/Installers/DownloadState.hpp"
#include "TDApp/Installers/FileDownloading.hpp"
#include "TDApp/Installers/InstallerVerifying.hpp"
#include "TDApp/Installers/LatestValueStream.hpp"
#include "TDApp/Installers/QuarantineMarking.hpp"
#include "TDPlatform/FileURL.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace td {

class InstallerDownloader {
public:
    /// Free bytes on the volume of a folder; none when the volume cannot tell.
    using FreeSpace = std::function<std::optional<std::int64_t>(const FileURL&)>;
    /// Moves a file to the Trash; throws when it cannot.
    using Trash = std::function<void(const FileURL&)>;
    /// The allowed signing teams of a vendor key.
    using TeamIDs = std::function<std::vector<std::string>(const std::string& vendorKey)>;

    InstallerDownloader(
        FileURL folder, std::shared_ptr<const FileDownloading> downloader,
        std::shared_ptr<const InstallerVerifying> verifier, FreeSpace freeSpace, Trash trash,
        std::shared_ptr<const QuarantineMarking> quarantine = std::make_shared<OriginAttributeQuarantine>());
    /// Drops the queue, stops a running transfer and waits for the worker (and a verification
    /// under way) to end.
    ~InstallerDownloader();
    InstallerDownloader(const InstallerDownloader&) = delete;
    InstallerDownloader& operator=(const InstallerDownloader&) = delete;

    /// The published maps; one reader.
    LatestValueStream<DownloadStates>& updates() const noexcept { return *updates_; }
    DownloadStates states() const;

    /// Queues each request whose id is not busy (in list order, publishing once per queued request,
    /// `teamIDs` asked once for each) and starts the worker when none runs.
    void enqueue(const std::vector<DownloadRequest>& requests, const TeamIDs& teamIDs);
    /// Drops a queued request (its id leaves the map) or stops the transfer of the request being
    /// downloaded; does nothing to a request being verified, ready or failed.
    void cancel(const std::string& id);
    /// Waits until no worker runs.
    void idle() const;

    /// The bytes a download of `bytes` needs on disk: the size plus a tenth, rounded up; never
    /// beyond the largest 64-bit value.
    static std::int64_t needed(std::int64_t bytes) noexcept;

private:
    struct Queued {
        DownloadRequest request;
        std::vector<std::string> teamIDs;
    };
    struct Current {
        std::string id;
        std::stop_source stop;
    };

    void drain();
    void process(const DownloadRequest& request, const std::vector<std::string>& teamIDs,
                 std::stop_token stop);
    std::optional<FileURL> transfer(const DownloadRequest& request, const FileURL& partial,
                                    std::stop_token stop);
    std::optional<FileURL> giveFinalName(const FileURL& partial, const std::string& fileName) const;
    RejectedFileFate discard(const FileURL& file) const;
    void progress(const std::string& id, std::int64_t received, std::optional<std::int64_t> total);
    void setState(const std::string& id, DownloadState state);
    void removeState(const std::string& id);
    void publishLocked();

    const FileURL folder_;
    const std::shared_ptr<const FileDownloading> downloader_;
    const std::shared_ptr<const InstallerVerifying> verifier_;
    const FreeSpace freeSpace_;
    const Trash trash_;
    const std::shared_ptr<const QuarantineMarking> quarantine_;
    const std::unique_ptr<LatestValueStream<DownloadStates>> updates_;

    std::mutex enqueueing_; // one enqueue at a time, so its check of busy ids holds while it asks for teams
    mutable std::mutex mutex_;
    mutable std::condition_variable workerEnded_;
    std::deque<Queued> queue_;
    std::optional<Current> current_;
    DownloadStates states_;
    bool workerRunning_ = false;
    bool closing_ = false;
    std::thread worker_;
};

} // namespace td
