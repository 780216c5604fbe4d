// Downloading a 200 MiB installer over loopback HTTPS into the downloads folder, through the
// installer downloader and its file downloader, against `curl -o` of the same file from the same
// server; and the file downloader alone over plain HTTP against the same floor. The counter
// "peakMiB" is how far the process's peak resident memory rose during the download: it stays
// flat because the body is never held in memory.

#include "Support/LoopbackServer.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Installers/InstallerDownloader.hpp"
#include "TDApp/Installers/URLSessionFileDownloader.hpp"
#include "TDPlatform/Process.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// 200 × 1,048,576 = 209,715,200 bytes.
constexpr std::uint64_t fileSize = 200ull << 20;
// Must divide fileSize exactly. The handler sends whole pieces, here 200 of them, and a remainder
// would make the body longer than the declared length.
constexpr std::size_t pieceSize = 1 << 20;

// A server that streams the file from one 1 MiB piece, over HTTPS and over HTTP.
struct Servers {
    // Declared before the secure server, whose initializer takes its address. Members are built in
    // this order and destroyed in reverse, so the certificates outlive that server.
    td::testing::TestCertificates certificates;
    td::testing::LoopbackServer secure{
        {.certificates = &certificates, .lifetime = std::chrono::seconds(3600)}};
    td::testing::LoopbackServer plain{{.lifetime = std::chrono::seconds(3600)}};
    std::string piece = std::string(pieceSize, 'i');

    Servers() {
        // The handler captures this and reads the shared piece, so a Servers object must stay
        // where it was built; servers() keeps the one instance in a static.
        const auto handler = [this](const td::testing::LoopbackRequest&) {
            td::testing::LoopbackResponse answer;
            answer.streamLength = fileSize;
            answer.stream = [this](const td::testing::LoopbackWriter& write) {
                for (std::uint64_t sent = 0; sent < fileSize; sent += pieceSize) {
                    // A failed write ends the stream early and reports false, instead of going on
                    // with the remaining pieces.
                    if (!write(piece)) {
                        return false;
                    }
                }
                return true;
            };
            return answer;
        };
        secure.route("/Setup.dmg", handler);
        plain.route("/Setup.dmg", handler);
    }
    std::string secureURL() const {
        return "https://127.0.0.1:" + std::to_string(secure.port()) + "/Setup.dmg";
    }
    std::string plainURL() const { return plain.url("/Setup.dmg"); }
};

Servers& servers() {
    static Servers shared;
    return shared;
}

// For a line such as "VmHWM:   5120 kB", the text after the field name goes to stol, which skips
// the blanks and stops at the unit, giving 5120. The name must include its colon. A missing field
// gives 0.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return 0;
}

// Starts a new measure of the peak resident memory; returns the resident memory now.
long resetPeak() {
    // On Linux, writing 5 here resets VmHWM to the current resident size. The temporary stream is
    // flushed and closed at the end of this statement, so the reset comes before VmRSS is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKiB("VmRSS:");
}

// Reads nothing from the file, so no verification work adds to the download time.
class Accepting final : public td::InstallerVerifying {
public:
    td::VerificationResult verify(const td::FileURL&, const std::vector<std::string>&) const override {
        return std::nullopt;
    }
};

void checkSize(benchmark::State& state, const std::string& path) {
    std::error_code error;
    // With an error code, file_size returns the largest possible value on failure rather than
    // throwing, so a missing file also fails this comparison.
    if (std::filesystem::file_size(path, error) != fileSize) {
        state.SkipWithError("the downloaded file has the wrong size");
    }
}

void InstallerDownloaderHTTPS(benchmark::State& state) {
    auto& shared = servers();
    td::testing::TemporaryFolder folder;
    td::curl::TransferRules rules;
    rules.userAgent = "Tandrel/bench";
    // The server's certificate comes from the test authority, so the transfer has to be told to
    // accept that authority.
    rules.certificateAuthorityFile = shared.certificates.authorityFile();
    const auto request =
        td::DownloadRequest{"maker|synth",
                            "Synth",
                            td::FeedInstaller{*td::URL::parse(shared.secureURL()), "Setup.dmg", fileSize, {}},
                            "maker",
                            {"127.0.0.1"},
                            {}};
    long peak = 0;
    for (auto _ : state) {
        // A new downloader per iteration carries over no state from the previous download. The
        // timer is running here, so building it is part of the measured time.
        td::InstallerDownloader downloads(
            folder / "Downloads", std::make_shared<td::URLSessionFileDownloader>(rules),
            std::make_shared<Accepting>(), [](const td::FileURL&) { return std::nullopt; },
            [](const td::FileURL&) {});
        const long before = resetPeak();
        downloads.enqueue({request},
                          [](const std::string&) { return std::vector<std::string>{"ABCDE12345"}; });
        // The peak and the states below are read on the assumption that the download has ended, so
        // this wait has to come first.
        downloads.idle();
        // The figure covers the whole process, loopback server included. The baseline is taken
        // anew in each iteration and the largest rise is kept.
        peak = std::max(peak, statusKiB("VmHWM:") - before);
        state.PauseTiming();
        const auto states = downloads.states();
        // The key is the one given first in the request above.
        const auto* ready = states.at("maker|synth").ready();
        if (!ready) {
            state.SkipWithError("the download did not end ready");
            break;
        }
        checkSize(state, ready->file.path());
        // Removed while the timer is paused, so the next iteration starts without an earlier copy
        // and the folder never holds more than one.
        std::filesystem::remove(ready->file.path());
        state.ResumeTiming();
    }
    state.counters["peakMiB"] = static_cast<double>(peak) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}

void FileDownloaderHTTP(benchmark::State& state) {
    auto& shared = servers();
    td::testing::TemporaryFolder folder;
    const td::URLSessionFileDownloader downloader("Tandrel/bench");
    const auto url = *td::URL::parse(shared.plainURL());
    long peak = 0;
    for (auto _ : state) {
        const long before = resetPeak();
        // Writes straight to the named file with a check that accepts any address, leaving out the
        // queue, the verifier and the final naming that the benchmark above goes through.
        downloader.download(url, folder / "Setup.dmg.part", [](const td::URL&) { return true; }, {});
        peak = std::max(peak, statusKiB("VmHWM:") - before);
        state.PauseTiming();
        checkSize(state, (folder / "Setup.dmg.part").path());
        std::filesystem::remove((folder / "Setup.dmg.part").path());
        state.ResumeTiming();
    }
    state.counters["peakMiB"] = static_cast<double>(peak) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}

// The floor: the curl program writing the same file from the same server.
void CurlCommand(benchmark::State& state, bool secure) {
    auto& shared = servers();
    td::testing::TemporaryFolder folder;
    const auto path = (folder / "Setup.dmg").path();
    // With --fail an HTTP error gives a non-zero exit status instead of a saved error page, and
    // --show-error keeps the message that --silent would hide.
    std::vector<std::string> arguments{"--silent", "--show-error", "--fail", "-o", path};
    if (secure) {
        arguments.insert(arguments.end(),
                         {"--cacert", shared.certificates.authorityFile(), shared.secureURL()});
    } else {
        arguments.push_back(shared.plainURL());
    }
    for (auto _ : state) {
        // The time includes starting the curl process. No peak is reported, since curl's memory
        // lies outside this process's own status.
        const auto result = td::process::runCombined("/usr/bin/curl", arguments, std::chrono::minutes(5),
                                                     std::chrono::seconds(1));
        state.PauseTiming();
        if (result.exitStatus != 0) {
            state.SkipWithError(("curl failed: " + result.output).c_str());
            break;
        }
        checkSize(state, path);
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}

void CurlCommandHTTPS(benchmark::State& state) {
    CurlCommand(state, true);
}
void CurlCommandHTTP(benchmark::State& state) {
    CurlCommand(state, false);
}

} // namespace

// Real time is used because the work is spread over other threads or a separate process, which the
// main thread's CPU time would miss. Five fixed iterations move 1,000 MiB per benchmark.
BENCHMARK(InstallerDownloaderHTTPS)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlCommandHTTPS)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(FileDownloaderHTTP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlCommandHTTP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
