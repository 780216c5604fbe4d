#pragma once
// The state of one installer download: waiting, transferring, being verified, ready in the
// downloads folder, or failed.

#include "TDApp/Installers/DownloadFailure.hpp"
#include "TDPlatform/FileURL.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace td {

class DownloadState {
public:
    struct Queued {
        friend bool operator==(const Queued&, const Queued&) = default;
    };
    struct Downloading {
        std::int64_t received = 0;
        /// None when neither the list nor the server told the size.
        std::optional<std::int64_t> total;
        friend bool operator==(const Downloading&, const Downloading&) = default;
    };
    struct Verifying {
        friend bool operator==(const Verifying&, const Verifying&) = default;
    };
    struct Ready {
        /// The verified installer in the downloads folder.
        FileURL file;
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    struct Failed {
        DownloadFailure failure;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    using Value = std::variant<Queued, Downloading, Verifying, Ready, Failed>;

    static DownloadState queued() { return DownloadState(Queued{}); }
    static DownloadState downloading(std::int64_t received, std::optional<std::int64_t> total) {
        return DownloadState(Downloading{received, total});
    }
    static DownloadState verifying() { return DownloadState(Verifying{}); }
    static DownloadState ready(FileURL file) { return DownloadState(Ready{std::move(file)}); }
    static DownloadState failed(DownloadFailure failure) { return DownloadState(Failed{std::move(failure)}); }

    const Value& value() const noexcept { return value_; }
    /// Queued, downloading or verifying.
    bool isBusy() const noexcept {
        return std::holds_alternative<Queued>(value_) || std::holds_alternative<Downloading>(value_) ||
               std::holds_alternative<Verifying>(value_);
    }

    const Downloading* downloading() const noexcept { return std::get_if<Downloading>(&value_); }
    const Ready* ready() const noexcept { return std::get_if<Ready>(&value_); }
    const Failed* failed() const noexcept { return std::get_if<Failed>(&value_); }
    bool isQueued() const noexcept { return std::holds_alternative<Queued>(value_); }
    bool isVerifying() const noexcept { return std::holds_alternative<Verifying>(value_); }

    friend bool operator==(const DownloadState&, const DownloadState&) = default;

private:
    explicit DownloadState(Value value) : value_(std::move(value)) {}

    Value value_;
};

/// The state of every request seen, by request id.
using DownloadStates = std::map<std::string, DownloadState>;

} // namespace td
