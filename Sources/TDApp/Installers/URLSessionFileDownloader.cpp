/*
 * Runs one transfer through libcurl into a pending file in the destination's folder and commits
 * that file to its final name only after the transfer has returned. Meanwhile a receiver appends
 * each piece of the body to the file and passes the running byte count to the progress sink.
 * Failed writes, failed transfers and cancellation are turned into FileDownloadError.
 */
#include "TDApp/Installers/URLSessionFileDownloader.hpp"

#include "TDPlatform/PendingFile.hpp"

#include <optional>

namespace td {
namespace {

// Writes the final answer's body into the pending file and reports the bytes so far.
class FileReceiver final : public curl::TransferReceiver {
public:
    FileReceiver(PendingFile& file, const FileDownloading::ProgressSink& progress)
        : file_(file), progress_(progress) {}

    bool head(const HTTPResponse& response) override {
        // An expected length of zero or less counts as unknown, and the sink then gets no total.
        total_ =
            response.expectedContentLength > 0 ? std::optional(response.expectedContentLength) : std::nullopt;
        return true;
    }

    bool body(std::string_view bytes) override {
        if (const auto error = file_.write(bytes)) {
            throw FileDownloadError::file(error);
        }
        received_ += static_cast<std::int64_t>(bytes.size());
        if (progress_) {
            progress_(received_, total_);
        }
        return true;
    }

private:
    PendingFile& file_;
    const FileDownloading::ProgressSink& progress_;
    std::int64_t received_ = 0;
    std::optional<std::int64_t> total_;
};

} // namespace

URLSessionFileDownloader::URLSessionFileDownloader(std::string userAgent) {
    rules_.userAgent = std::move(userAgent);
    rules_.idleTimeout = idleTimeout;
    rules_.refusedRedirectAnswers = true;
}

HTTPResponse URLSessionFileDownloader::download(const URL& url, const FileURL& destination,
                                                const RedirectTest& redirectAllowed,
                                                const ProgressSink& progress, std::stop_token stop) const {
    // What a transfer of an earlier process left when that process was stopped hard goes first.
    PendingFile::removeAbandoned(destination.parent().path());
    // Optional so that it can be built inside the try block and still live on for the transfer and
    // the commit.
    std::optional<PendingFile> file;
    try {
        file.emplace(destination.parent().path(), destination.lastPathComponent());
    } catch (const std::system_error& error) {
        throw FileDownloadError::file(error.code());
    }
    FileReceiver receiver(*file, progress);
    std::optional<HTTPResponse> response;
    try {
        response = curl::transfer(HTTPRequest(url), rules_, redirectAllowed, receiver, stop);
    } catch (const curl::TransferFailure& failure) {
        // A requested stop counts as cancellation even when the transfer gives another reason, so
        // a stop that races with a network error is not reported as a failed transfer.
        if (failure.reason() == curl::TransferFailure::Reason::cancelled || stop.stop_requested()) {
            throw FileDownloadError::cancelled();
        }
        throw FileDownloadError::transfer(failure.what());
    }
    if (const auto error = file->commit(destination.path())) {
        throw FileDownloadError::file(error);
    }
    return std::move(*response);
}

} // namespace td
