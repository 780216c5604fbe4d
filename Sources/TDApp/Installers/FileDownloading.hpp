#pragma once
// Transfers one address into a file, with a say over every redirect and with progress reports.
// Whatever HTTP status the server answers is returned; the caller judges it.

#include "TDPlatform/FileURL.hpp"
#include "TDUpdates/HTTP/HTTPResponse.hpp"
#include "TDUpdates/HTTP/URL.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>

namespace td {

/// Why a download produced no response.
class FileDownloadError : public std::exception {
public:
    enum class Case {
        /// The caller asked to stop.
        cancelled,
        /// The transfer failed: connection, TLS, time-out, a malformed answer.
        transfer,
        /// The received file could not be written or moved to its destination.
        file,
        /// The transfer ended without an HTTP response.
        badServerResponse,
    };

    static FileDownloadError cancelled() { return {Case::cancelled, "cancelled", {}}; }
    static FileDownloadError transfer(std::string detail) { return {Case::transfer, std::move(detail), {}}; }
    static FileDownloadError file(std::error_code error) { return {Case::file, error.message(), error}; }
    static FileDownloadError badServerResponse() {
        return {Case::badServerResponse, "bad server response", {}};
    }

    Case kind() const noexcept { return case_; }
    /// The system's error of `file`; empty for the other cases.
    std::error_code fileError() const noexcept { return fileError_; }
    const char* what() const noexcept override { return detail_.c_str(); }

private:
    FileDownloadError(Case kind, std::string detail, std::error_code error)
        : case_(kind), detail_(std::move(detail)), fileError_(error) {}

    Case case_;
    std::string detail_;
    std::error_code fileError_;
};

class FileDownloading {
public:
    /// Asked with the new address of every redirect; true lets it happen. Any thread.
    using RedirectTest = std::function<bool(const URL&)>;
    /// Bytes received so far and the total expected (none when the server declares no length).
    /// Called on the transfer's thread as data arrives.
    using ProgressSink = std::function<void(std::int64_t received, std::optional<std::int64_t> total)>;

    virtual ~FileDownloading() = default;

    /// Fetches `url` into `destination` (a free name in an existing folder) and returns the final
    /// response, its body saved at the destination. A refused redirect ends the transfer with the
    /// redirect response itself. Throws `FileDownloadError`: `cancelled` once `stop` is requested,
    /// `file` when the destination is taken by the time the body is complete. A call that throws
    /// leaves nothing of its own at the destination, and a file that another put there meanwhile
    /// stays as it is.
    virtual HTTPResponse download(const URL& url, const FileURL& destination,
                                  const RedirectTest& redirectAllowed, const ProgressSink& progress,
                                  std::stop_token stop = {}) const = 0;

protected:
    FileDownloading() = default;
    FileDownloading(const FileDownloading&) = default;
    FileDownloading& operator=(const FileDownloading&) = default;
};

} // namespace td
