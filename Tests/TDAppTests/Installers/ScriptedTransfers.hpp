#pragma once
// Stand-ins for the file downloader and the verifier that the installer downloader drives: each
// answers as its script says, records what it was asked, and can hold the caller at a gate until
// the test lets it go or the caller is stopped.

#include "TDApp/Installers/FileDownloading.hpp"
#include "TDApp/Installers/InstallerVerifying.hpp"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace td::testing {

/// A point where a fake waits until the test opens it (or a stop is requested); the test can wait
/// until the fake has arrived. Every wait is bounded so that a broken test fails instead of hanging.
class Gate {
public:
    /// Arrives and waits; false when stopped (or the bound passed) before the gate opened.
    bool pass(std::stop_token stop = {}) {
        std::unique_lock lock(mutex_);
        ++arrivals_;
        changed_.notify_all();
        return changed_.wait_for(lock, stop, std::chrono::seconds(20), [this] { return open_; });
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    /// Waits until `count` callers have arrived.
    bool awaitArrivals(int count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrivals_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    int arrivals_ = 0;
    bool open_ = false;
};

struct DownloadScript {
    int status = 200;
    std::string body = "installer bytes";
    /// The length the answer declares; -1 for none, else the body's size when left at -2.
    std::int64_t declaredLength = -2;
    /// A redirect to ask about first: followed when allowed, else the answer is this 302.
    std::optional<std::string> redirectTo;
    /// Progress reports (received so far) before the body is saved.
    std::vector<std::int64_t> progress;
    /// Fails the transfer instead of answering.
    bool fails = false;
    /// Holds the transfer after the progress reports until opened or stopped.
    Gate* gate = nullptr;
    /// Waits at the gate until it opens even when stopped, then answers as if not stopped.
    bool ignoresStop = false;
    /// Another file that takes the destination's name during the transfer (after the gate), which
    /// the transfer then refuses to replace, as the network downloader does.
    std::optional<std::string> takenBy;
};

class ScriptedDownloader final : public FileDownloading {
public:
    explicit ScriptedDownloader(DownloadScript script) : script_(std::move(script)) {}

    HTTPResponse download(const URL& url, const FileURL& destination, const RedirectTest& redirectAllowed,
                          const ProgressSink& progress, std::stop_token stop) const override {
        {
            const std::lock_guard lock(mutex_);
            destinations_.push_back(destination);
        }
        const auto declared = script_.declaredLength == -2 ? static_cast<std::int64_t>(script_.body.size())
                                                           : script_.declaredLength;
        auto answered = url;
        if (script_.redirectTo) {
            const auto next = *URL::parse(*script_.redirectTo);
            if (!redirectAllowed(next)) {
                save(destination, "moved");
                return HTTPResponse(302, url, {}, 5);
            }
            answered = next;
        }
        for (const auto received : script_.progress) {
            progress(received, declared > 0 ? std::optional(declared) : std::nullopt);
        }
        const bool stopped =
            script_.gate && !script_.gate->pass(script_.ignoresStop ? std::stop_token() : stop);
        if (script_.takenBy) {
            save(destination, *script_.takenBy);
        }
        if (stopped) {
            throw FileDownloadError::cancelled();
        }
        if (script_.fails) {
            throw FileDownloadError::transfer("connection reset");
        }
        if (script_.takenBy) {
            throw FileDownloadError::file(std::make_error_code(std::errc::file_exists));
        }
        save(destination, script_.body);
        return HTTPResponse(script_.status, answered, {}, declared);
    }

    std::vector<FileURL> destinations() const {
        const std::lock_guard lock(mutex_);
        return destinations_;
    }

private:
    static void save(const FileURL& destination, const std::string& body) {
        std::ofstream(destination.path(), std::ios::binary) << body;
    }

    DownloadScript script_;
    mutable std::mutex mutex_;
    mutable std::vector<FileURL> destinations_;
};

class ScriptedVerifier final : public InstallerVerifying {
public:
    explicit ScriptedVerifier(VerificationResult result, Gate* gate = nullptr,
                              std::function<void(const FileURL&)> action = {})
        : result_(std::move(result)), gate_(gate), action_(std::move(action)) {}

    VerificationResult verify(const FileURL& file, const std::vector<std::string>& teamIDs) const override {
        {
            const std::lock_guard lock(mutex_);
            calls_.emplace_back(file, teamIDs);
        }
        if (gate_) {
            gate_->pass();
        }
        if (action_) {
            action_(file);
        }
        return result_;
    }

    std::vector<std::pair<FileURL, std::vector<std::string>>> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    VerificationResult result_;
    Gate* gate_;
    std::function<void(const FileURL&)> action_;
    mutable std::mutex mutex_;
    mutable std::vector<std::pair<FileURL, std::vector<std::string>>> calls_;
};

} // namespace td::testing
