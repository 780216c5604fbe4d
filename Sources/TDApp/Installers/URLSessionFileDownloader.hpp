#pragma once
// The real file downloader: one transfer over libcurl under the system's HTTP rules (http and
// https only, TLS verified, no cookies or cache, no content encoding, an idle time-out), the body
// written as it arrives into a hidden file beside the destination, which takes the destination's
// name only once the transfer is complete and never replaces a file there. Each transfer first
// removes the hidden files of transfers whose process has ended. A program that downloads ignores
// SIGXFSZ from its start (`processSignals::ignoreFileSizeLimit`), so a file-size limit fails the
// transfer instead of ending the program.

#include "TDApp/Installers/FileDownloading.hpp"
#include "TDUpdates/HTTP/CurlTransfer.hpp"

#include <string>

namespace td {

class URLSessionFileDownloader final : public FileDownloading {
public:
    /// Longest wait to connect, and longest time without a byte arriving.
    static constexpr Seconds idleTimeout{60};

    explicit URLSessionFileDownloader(std::string userAgent);
    /// With rules of the caller's own (a test's certificate authority, a shorter time-out); a
    /// refused redirect always ends with its own answer.
    explicit URLSessionFileDownloader(curl::TransferRules rules) : rules_(std::move(rules)) {
        rules_.refusedRedirectAnswers = true;
    }

    const std::string& userAgent() const noexcept { return rules_.userAgent; }

    HTTPResponse download(const URL& url, const FileURL& destination, const RedirectTest& redirectAllowed,
                          const ProgressSink& progress, std::stop_token stop = {}) const override;

private:
    curl::TransferRules rules_;
};

} // namespace td
