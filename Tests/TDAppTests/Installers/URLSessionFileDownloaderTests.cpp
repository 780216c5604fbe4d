/*
 * Downloads over real connections to loopback servers into a temporary folder, then checks the
 * response or the error kind, the bytes saved and the exact names left in the folder. The name
 * check is what exposes a leftover hidden file after a failed or cancelled transfer. Servers run
 * their handlers while the download call blocks, so whatever the handlers capture by reference has
 * to outlive the server. The file-size test runs in a child process, because its limit applies to
 * a whole process.
 */
#include "Support/FileSizeLimit.hpp"
#include "Support/LoopbackServer.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Installers/URLSessionFileDownloader.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/Process.hpp"
#include "TDPlatform/ProcessSignals.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace td {
namespace {

using testing::LoopbackResponse;
using testing::LoopbackServer;
using testing::LoopbackWriter;

// Directory iteration includes dot files, so a hidden pending file shows up here. Its order is
// unspecified, hence the sort; by byte value '.' comes before 'S' and 'S' before 'm', which is the
// order the expected lists use.
std::vector<std::string> names(const FileURL& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string contents(const FileURL& file) {
    // A failed read becomes a text that none of the expected bodies equals, so the comparison
    // fails and prints it.
    return fileSystem::readFile(file.path(), 1 << 20).value_or("<unreadable>");
}

URL address(const LoopbackServer& server, std::string_view path) {
    return *URL::parse(server.url(path));
}

// Progress reports as they came.
struct Reports {
    std::mutex mutex;
    std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> seen;
    // The returned sink holds a pointer to this object, so the Reports must outlive the download
    // it is passed to. The lock covers the writes to seen; the test reads it only after the
    // download has returned.
    FileDownloading::ProgressSink sink() {
        return [this](std::int64_t received, std::optional<std::int64_t> total) {
            const std::lock_guard lock(mutex);
            seen.emplace_back(received, total);
        };
    }
};

const auto allowAll = [](const URL&) { return true; };

curl::TransferRules quickRules() {
    curl::TransferRules rules;
    rules.userAgent = "Tandrel/test";
    // One second is shorter than the 2.5 seconds for which the /stalled route goes silent, so that
    // transfer runs into the idle limit while the server is still holding the connection.
    rules.idleTimeout = Seconds(1);
    return rules;
}

TEST(URLSessionFileDownloader, SavesTheBodyOfAnyStatusWithTheRequestsRules) {
    LoopbackServer server;
    server.route("/Setup.dmg", [](const auto&) { return LoopbackResponse::text("installer", 200); });
    server.route("/missing", [](const auto&) { return LoopbackResponse::text("not here", 404); });
    testing::TemporaryFolder folder;
    const URLSessionFileDownloader downloader("Tandrel/1.0");

    const auto found =
        downloader.download(address(server, "/Setup.dmg"), folder / "Setup.dmg.part", allowAll, {});
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.expectedContentLength, 9);
    EXPECT_EQ(contents(folder / "Setup.dmg.part"), "installer");

    // A 404 is an answer and not an error: the call returns normally and the body is saved like
    // that of a 200, so judging the status is left to the caller.
    const auto missing =
        downloader.download(address(server, "/missing"), folder / "missing.part", allowAll, {});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.url, address(server, "/missing"));
    EXPECT_EQ(contents(folder / "missing.part"), "not here");
    EXPECT_EQ(names(folder.url()), (std::vector<std::string>{"Setup.dmg.part", "missing.part"}));

    // The first recorded request is the one for /Setup.dmg. Without Accept-Encoding the downloader
    // does not invite a compressed body.
    const auto request = server.requests().front();
    EXPECT_EQ(request.header("User-Agent"), "Tandrel/1.0");
    EXPECT_EQ(request.header("Accept-Encoding"), std::nullopt);
    EXPECT_EQ(request.header("Cookie"), std::nullopt);
}

TEST(URLSessionFileDownloader, AsksAtEveryRedirectAndKeepsARefusedRedirectsAnswer) {
    LoopbackServer first;
    // A different loopback address makes the redirect cross to another host. The chain is /get on
    // the first server, then /hop and /Setup.dmg on the second, so the test is asked twice, and
    // not about the address the caller passed in.
    LoopbackServer second({.address = "127.0.0.2"});
    second.route("/Setup.dmg", [](const auto&) { return LoopbackResponse::text("from the mirror"); });
    second.route("/hop",
                 [&](const auto&) { return LoopbackResponse::redirect(302, second.url("/Setup.dmg")); });
    first.route("/get", [&](const auto&) {
        auto answer = LoopbackResponse::redirect(302, second.url("/hop"));
        answer.body = "moved";
        return answer;
    });
    testing::TemporaryFolder folder;
    const URLSessionFileDownloader downloader("Tandrel/1.0");

    std::vector<std::string> asked;
    const auto followed = downloader.download(address(first, "/get"), folder / "a.part",
                                              [&](const URL& next) {
                                                  asked.push_back(next.text());
                                                  return true;
                                              },
                                              {});
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.url, address(second, "/Setup.dmg"));
    EXPECT_EQ(asked, (std::vector<std::string>{second.url("/hop"), second.url("/Setup.dmg")}));
    EXPECT_EQ(contents(folder / "a.part"), "from the mirror");

    // The followed download has already reached the second server, so its request count is taken
    // here and compared afterwards. An unchanged count shows that the refusal came before any
    // request to the new host; the 302 itself is then the answer, with its own address and its
    // body "moved" saved.
    const auto before = second.requests().size();
    const auto refused =
        downloader.download(address(first, "/get"), folder / "b.part", [](const URL&) { return false; }, {});
    EXPECT_EQ(refused.status, 302);
    EXPECT_EQ(refused.url, address(first, "/get"));
    EXPECT_EQ(contents(folder / "b.part"), "moved");
    EXPECT_EQ(second.requests().size(), before) << "the refused host was contacted";
}

TEST(URLSessionFileDownloader, ReportsProgressWithAndWithoutATotal) {
    const std::string piece(64 * 1024, 'x');
    constexpr int pieces = 16;
    const auto streamed = [&](std::optional<std::uint64_t> length) {
        // length is copied because it is a parameter that is gone once streamed returns, while the
        // handler runs later. piece may be captured by reference: it is declared before the server
        // and so is destroyed after it.
        return [&, length](const auto&) {
            LoopbackResponse answer;
            answer.streamLength = length;
            answer.stream = [&](const LoopbackWriter& write) {
                for (int i = 0; i < pieces; ++i) {
                    if (!write(piece)) {
                        return false;
                    }
                }
                return true;
            };
            return answer;
        };
    };
    LoopbackServer server;
    server.route("/declared", streamed(piece.size() * pieces));
    server.route("/chunked", streamed(std::nullopt));
    testing::TemporaryFolder folder;
    const URLSessionFileDownloader downloader("Tandrel/1.0");
    // 16 pieces of 65,536 bytes make 1,048,576. /declared announces that size, so each report
    // carries it as the total; /chunked announces none, which gives -1 in the response and no
    // total in the reports.
    const std::int64_t size = static_cast<std::int64_t>(piece.size()) * pieces;

    for (const auto* path : {"/declared", "/chunked"}) {
        Reports reports;
        // path + 1 skips the leading slash, so "/declared" is saved as "declared" in the folder.
        const auto response = downloader.download(address(server, path), folder.url().appending(path + 1),
                                                  allowAll, reports.sink());
        EXPECT_EQ(response.expectedContentLength, path == std::string("/declared") ? size : -1) << path;
        ASSERT_FALSE(reports.seen.empty()) << path;
        EXPECT_EQ(reports.seen.back().first, size) << path;
        // Counts must rise strictly: a repeated report with the same count fails too. How many
        // reports arrive is left open, as long as there is at least one and the last has the full
        // size.
        for (std::size_t i = 1; i < reports.seen.size(); ++i) {
            EXPECT_GT(reports.seen[i].first, reports.seen[i - 1].first) << path;
        }
        for (const auto& [received, total] : reports.seen) {
            EXPECT_EQ(total, path == std::string("/declared") ? std::optional(size) : std::nullopt) << path;
        }
    }
}

TEST(URLSessionFileDownloader, StopsWhenCancelledAndLeavesNothingBehind) {
    LoopbackServer server;
    server.route("/endless", [](const auto&) {
        LoopbackResponse answer;
        answer.stream = [](const LoopbackWriter& write) {
            const std::string piece(16 * 1024, 'x');
            // With a pause of at least 1 ms after each piece, the full stream would take 100
            // seconds or more, so the 5 second bound below can only be met by cancelling. A failed
            // write ends the handler once the client has gone.
            for (int i = 0; i < 100'000; ++i) {
                if (!write(piece)) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        };
        return answer;
    });
    testing::TemporaryFolder folder;
    const auto kept = folder.writeFile("Setup.dmg", "an earlier download");
    const URLSessionFileDownloader downloader("Tandrel/1.0");
    std::stop_source stop;
    const auto start = std::chrono::steady_clock::now();
    try {
        downloader.download(
            address(server, "/endless"), folder / "Setup.dmg.part", allowAll,
            [&](std::int64_t received, std::optional<std::int64_t>) {
                // The stop is requested from inside the progress callback, while the transfer is
                // under way. Six pieces are 98,304 bytes, so it takes part of a seventh to pass
                // 100,000. Further reports may ask again, which has no effect on a stop_source
                // already stopped.
                if (received > 100'000) {
                    stop.request_stop();
                }
            },
            stop.get_token());
        ADD_FAILURE() << "no error";
    } catch (const FileDownloadError& error) {
        EXPECT_EQ(error.kind(), FileDownloadError::Case::cancelled);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Neither the .part file nor a hidden one may remain, and the finished file beside them keeps
    // its contents.
    EXPECT_EQ(names(folder.url()), std::vector<std::string>{"Setup.dmg"});
    EXPECT_EQ(contents(kept), "an earlier download");
}

TEST(URLSessionFileDownloader, FailsOnATakenDestinationAfterTheTransferAndOnTransportErrors) {
    LoopbackServer server;
    server.route("/Setup.dmg", [](const auto&) { return LoopbackResponse::text("installer"); });
    server.route("/stalled", [](const auto&) {
        LoopbackResponse answer;
        answer.stream = [](const LoopbackWriter& write) {
            write("a little");
            // The pause is bounded so that the handler ends by itself, and returning false marks
            // the body as not completed.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            return false;
        };
        return answer;
    });
    testing::TemporaryFolder folder;
    const auto taken = folder.writeFile("Setup.dmg.part", "someone else's");
    const URLSessionFileDownloader downloader(quickRules());

    // The kinds separate trouble on disk from trouble on the way: a taken name or a missing folder
    // is a file error, while silence, a refused connection or a scheme other than the web's is a
    // transfer error. The ftp address parses as a URL, so it is the downloader that turns it down.
    const struct {
        const char* name;
        URL url;
        FileURL destination;
        FileDownloadError::Case expected;
    } cases[] = {
        {"taken destination", address(server, "/Setup.dmg"), taken, FileDownloadError::Case::file},
        {"missing folder", address(server, "/Setup.dmg"), folder / "none/Setup.dmg.part",
         FileDownloadError::Case::file},
        {"idle server", address(server, "/stalled"), folder / "stalled.part",
         FileDownloadError::Case::transfer},
        {"nobody listening", *URL::parse("http://127.0.0.1:1/Setup.dmg"), folder / "refused.part",
         FileDownloadError::Case::transfer},
        {"not a web address", *URL::parse("ftp://127.0.0.1/Setup.dmg"), folder / "ftp.part",
         FileDownloadError::Case::transfer},
    };
    for (const auto& c : cases) {
        try {
            downloader.download(c.url, c.destination, allowAll, {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FileDownloadError& error) {
            EXPECT_EQ(error.kind(), c.expected) << c.name << ": " << error.what();
        }
        // Checked after each case, so a leftover is reported under the case that caused it. It
        // also shows that the missing folder "none" was not created.
        EXPECT_EQ(names(folder.url()), std::vector<std::string>{"Setup.dmg.part"}) << c.name;
    }
    EXPECT_EQ(contents(taken), "someone else's");
}

// The hidden file of a transfer whose process was stopped hard stays until the next download into
// its folder; that of a process still running is left alone.
TEST(URLSessionFileDownloader, FirstRemovesTheHiddenFilesOfEndedTransfers) {
    LoopbackServer server;
    server.route("/Setup.dmg", [](const auto&) { return LoopbackResponse::text("installer"); });
    // The shell prints its own pid and has ended by the time run returns, which gives the pid of a
    // process that no longer exists.
    const auto ended = process::run("/bin/sh", {"-c", "echo $$"}, std::chrono::seconds(10)).output;
    ASSERT_FALSE(ended.empty());
    testing::TemporaryFolder folder;
    // The pid sits between the destination's name and the random-looking suffix. An output of
    // "4321\n" is cut at the newline and gives ".Setup.dmg.part-4321-0A1B2C3D.pending".
    const std::string abandoned =
        ".Setup.dmg.part-" + ended.substr(0, ended.find('\n')) + "-0A1B2C3D.pending";
    // Pid 1 exists for as long as the system runs, so this file belongs to a live process and must
    // survive the download.
    const std::string running = ".Setup.dmg.part-1-0A1B2C3D.pending";
    folder.writeFile(abandoned, "half an installer");
    folder.writeFile(running, "another transfer");

    const URLSessionFileDownloader downloader("Tandrel/1.0");
    EXPECT_EQ(
        downloader.download(address(server, "/Setup.dmg"), folder / "Setup.dmg.part", allowAll, {}).status,
        200);
    EXPECT_EQ(names(folder.url()), (std::vector<std::string>{running, "Setup.dmg.part"}));
}

// Under the process's file-size limit the transfer fails as a file error and the program goes on,
// because it ignores SIGXFSZ from its start; the hidden file goes too.
int downloadBeyondTheFileSizeLimit() {
    // This has to come before the limit is met: by default SIGXFSZ ends the process, but when it
    // is ignored the write fails with EFBIG, which compares equal to file_too_large. The 256 KiB
    // body then fails at the 64 KiB limit. Each way to go wrong returns its own code, 3 to 6, so
    // the child's exit status tells which step failed.
    processSignals::ignoreFileSizeLimit();
    LoopbackServer server;
    server.route("/Setup.dmg",
                 [](const auto&) { return LoopbackResponse::text(std::string(256 * 1024, 'x')); });
    const testing::TemporaryFolder folder;
    if (!testing::limitFileSize(64 * 1024)) {
        return 3;
    }
    try {
        URLSessionFileDownloader("Tandrel/1.0")
            .download(address(server, "/Setup.dmg"), folder / "Setup.dmg.part", allowAll, {});
        return 4;
    } catch (const FileDownloadError& error) {
        if (error.kind() != FileDownloadError::Case::file || error.fileError() != std::errc::file_too_large) {
            return 5;
        }
    }
    return names(folder.url()).empty() ? 0 : 6;
}

TEST(URLSessionFileDownloaderDeathTest, AFileSizeLimitFailsTheTransferInsteadOfEndingTheProgram) {
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // so threads from the parent cannot leave it in a broken state. The lowered limit ends with
    // the child and does not touch other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(downloadBeyondTheFileSizeLimit()), ::testing::ExitedWithCode(0), "");
}

TEST(URLSessionFileDownloader, VerifiesTheServersCertificate) {
    // Declared before the server, which keeps a pointer to it.
    const testing::TestCertificates certificates;
    LoopbackServer server({.certificates = &certificates});
    server.route("/Setup.dmg", [](const auto&) { return LoopbackResponse::text("installer"); });
    testing::TemporaryFolder folder;
    auto rules = quickRules();
    // Only this copy of the rules names the test authority. The second download uses plain
    // quickRules() against the same server, so the missing authority is the one difference, and
    // its failure must leave no untrusted.part.
    rules.certificateAuthorityFile = certificates.authorityFile();
    const auto url = *URL::parse("https://127.0.0.1:" + std::to_string(server.port()) + "/Setup.dmg");

    EXPECT_EQ(URLSessionFileDownloader(rules).download(url, folder / "trusted.part", allowAll, {}).status,
              200);
    EXPECT_THROW(
        URLSessionFileDownloader(quickRules()).download(url, folder / "untrusted.part", allowAll, {}),
        FileDownloadError);
    EXPECT_EQ(names(folder.url()), std::vector<std::string>{"trusted.part"});
}

} // namespace
} // namespace td
