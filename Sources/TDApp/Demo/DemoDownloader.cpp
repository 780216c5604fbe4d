/*
 * Stands in for a network transfer by spending time: it opens the destination, reports progress
 * after each pause, and only then stretches the file to its full length. One size, looked up from
 * the address's file name, serves as progress total, file length and Content-Length, so the three
 * agree. A guard owns the file from opening until sizing has succeeded, so a cancellation thrown
 * out of a pause cleans up on its way.
 */
#include "TDApp/Demo/DemoDownloader.hpp"

#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDPlatform/PercentEscapes.hpp"

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stop_token>
#include <string>

namespace td::UpdatesDemo {
namespace {

constexpr int steps = 5;

/// The address's last path segment with its percent escapes decoded.
std::string lastPathComponent(const URL& url) {
    const std::string& path = url.path();
    // Without a slash, npos + 1 wraps to 0 and the whole path is the segment.
    const std::string segment = path.substr(path.find_last_of('/') + 1);
    return text::percentDecoded(segment);
}

/// Waits `duration`; throws the cancellation when `stop` is requested first.
void pause(std::chrono::milliseconds duration, const std::stop_token& stop) {
    // Nothing ever notifies this condition, and the predicate stays false, so only the timeout or
    // a stop request ends the wait.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    (void)wake.wait_for(lock, stop, duration, [] { return false; });
    if (stop.stop_requested()) {
        throw FileDownloadError::cancelled();
    }
}

/// Removes the file it names when it goes out of scope, unless it was kept: a demo transfer that
/// throws leaves nothing of its own behind.
class FileUnlessKept {
public:
    explicit FileUnlessKept(std::string path) : path_(std::move(path)) {}
    ~FileUnlessKept() {
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    FileUnlessKept(const FileUnlessKept&) = delete;
    FileUnlessKept& operator=(const FileUnlessKept&) = delete;

    void keep() noexcept { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

[[noreturn]] void throwFileError(std::error_code error) {
    throw FileDownloadError::file(error ? error : std::make_error_code(std::errc::io_error));
}

} // namespace

HTTPResponse Downloader::download(const URL& url, const FileURL& destination,
                                  const RedirectTest& /*redirectAllowed*/, const ProgressSink& progress,
                                  std::stop_token stop) const {
    const std::int64_t total = UpdatesDemo::size(lastPathComponent(url));
    const bool slow = url.path().find("demo-slow") != std::string::npos;
    const bool fails = url.path().find("demo-fail") != std::string::npos;

    std::ofstream file(destination.path(), std::ios::binary | std::ios::trunc);
    if (!file) {
        throwFileError(std::error_code(errno, std::generic_category()));
    }
    // Created after the open has succeeded, so a destination that cannot be opened is not removed.
    FileUnlessKept written(destination.path());
    const auto report = [&](std::int64_t received) {
        if (progress) {
            progress(received, total);
        }
    };
    for (int step = 1; step <= steps; ++step) {
        pause(step_, stop);
        // Multiplying before dividing makes the last report exact: a total of 1003 gives 200, 401,
        // 601, 802, 1003.
        report(total * step / steps);
        if (slow && step == 2) {
            report(total * 2 / steps);
            pause(slowPause_, stop);
        }
    }
    // Resizing fills with zero bytes, so this first byte is all that sets a failing file apart.
    if (fails) {
        file.write("F", 1);
    }
    // Closing flushes the byte, so a write error shows here and nothing is written after the
    // resize.
    file.close();
    if (file.fail()) {
        throwFileError({});
    }
    std::error_code error;
    std::filesystem::resize_file(destination.path(), static_cast<std::uintmax_t>(total), error);
    if (error) {
        throwFileError(error);
    }
    written.keep();
    return HTTPResponse(200, url, HTTPHeaderFields{{"Content-Length", std::to_string(total)}}, total);
}

} // namespace td::UpdatesDemo
