/*
 * Runs the demo downloader on real files in a temporary folder and checks what it writes, reports
 * and throws. The first test shortens the pacing to milliseconds and compares the whole sequence
 * of progress reports. The second keeps the default pacing and cancels from another thread once
 * the slow file has reached its long pause. The third aims at a folder that does not exist.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Demo/DemoDownloader.hpp"
#include "TDApp/Demo/DemoVerifier.hpp"
#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDPlatform/FileChanges.hpp"
#include "TDPlatform/FileSystem.hpp"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace td {
namespace {

using namespace std::chrono_literals;
using Report = std::pair<std::int64_t, std::optional<std::int64_t>>;

URL address(const std::string& text) {
    return *URL::parse(text);
}

TEST(UpdatesDemoDownloader, WritesTheDemoSizeInFiveStepsAndAFailingFileForDemoFail) {
    const testing::TemporaryFolder folder;
    const UpdatesDemo::Downloader downloader(1ms, 1ms);
    const UpdatesDemo::Verifier verifier(0ms);
    const struct {
        const char* url;
        bool verifies;
    } cases[] = {
        {"https://dl.fabfilter.com/demo-ok/fabfilterproq3.dmg", true},
        {"https://dl.fabfilter.com/demo-fail/fabfilterproq4.dmg", false},
        {"https://dl.cockos.com/demo-slow/reaper783.dmg", true},
    };
    for (const auto& c : cases) {
        const URL url = address(c.url);
        const std::string name = url.path().substr(url.path().rfind('/') + 1);
        const std::int64_t size = UpdatesDemo::size(name);
        // An old file at the destination is replaced.
        const FileURL destination = folder.writeFile(name + ".part", "old contents");
        std::vector<Report> reports;
        const HTTPResponse response = downloader.download(
            url, destination, [](const URL&) { return false; },
            [&](std::int64_t received, std::optional<std::int64_t> total) {
                reports.emplace_back(received, total);
            });

        EXPECT_EQ(response.status, 200) << c.url;
        EXPECT_EQ(response.url, url) << c.url;
        EXPECT_EQ(response.value("Content-Length"), std::to_string(size)) << c.url;
        EXPECT_EQ(response.expectedContentLength, size) << c.url;
        EXPECT_EQ(fileSystem::status(destination.path())->type, fileSystem::EntryType::regularFile);
        const auto contents = fileSystem::readFile(destination.path(), 100'000'000);
        ASSERT_TRUE(contents.has_value()) << c.url;
        EXPECT_EQ(static_cast<std::int64_t>(contents->size()), size) << c.url;
        // The first byte tells the two kinds of file apart: zero for one that verifies, 'F' for
        // one that must fail. The verifier returns a value on failure, hence the negation in the
        // next check.
        EXPECT_EQ(contents->front(), c.verifies ? '\0' : 'F') << c.url;
        EXPECT_EQ(verifier.verify(destination, {}).has_value(), !c.verifies) << c.url;

        std::vector<Report> expected;
        for (int step = 1; step <= 5; ++step) {
            // Multiplying before dividing makes the fifth report equal the size exactly: a size of
            // 12 would give 2, 4, 7, 9 and 12.
            expected.emplace_back(size * step / 5, size);
            // The slow file repeats its two-fifths report, so six reports are expected instead of
            // five.
            if (step == 2 && std::string(c.url).find("demo-slow") != std::string::npos) {
                expected.emplace_back(size * 2 / 5, size);
            }
        }
        EXPECT_EQ(reports, expected) << c.url;
    }
}

TEST(UpdatesDemoDownloader, CancellingTheSlowPauseEndsTheDownloadAtOnce) {
    const testing::TemporaryFolder folder;
    const UpdatesDemo::Downloader downloader; // the real pacing: 60 ms steps, an hour's pause
    std::stop_source stop;
    std::promise<void> paused;
    // A promise can be set once and a second set_value throws, while the slow download can report
    // two fifths twice.
    std::once_flag once;
    // Declared last, so its destructor, which waits for the task, runs before the objects the
    // lambda refers to are gone.
    auto running = std::async(std::launch::async, [&] {
        downloader.download(
            address("https://dl.cockos.com/demo-slow/reaper783.dmg"), folder / "reaper783.dmg.part",
            [](const URL&) { return true; },
            [&](std::int64_t received, std::optional<std::int64_t> total) {
                if (received == *total * 2 / 5) {
                    std::call_once(once, [&] { paused.set_value(); });
                }
            },
            stop.get_token());
    });
    paused.get_future().wait();
    stop.request_stop();
    // Ten seconds is far below the hour's pause, so being ready shows that the stop request cut
    // the pause short.
    ASSERT_EQ(running.wait_for(10s), std::future_status::ready);
    try {
        // get() rethrows in this thread what the download threw in its own.
        running.get();
        ADD_FAILURE() << "the download was not cancelled";
    } catch (const FileDownloadError& error) {
        EXPECT_EQ(error.kind(), FileDownloadError::Case::cancelled);
    }
    // The text is printed when the check fails: a cancelled download must leave no partial file.
    EXPECT_FALSE(fileSystem::entryExists((folder / "reaper783.dmg.part").path())) << "the begun file stays";
}

TEST(UpdatesDemoDownloader, ADestinationThatCannotBeOpenedIsAFileError) {
    const testing::TemporaryFolder folder;
    try {
        // The "missing" folder is never created, so the destination cannot be opened; the progress
        // function is left empty here.
        UpdatesDemo::Downloader(1ms, 1ms).download(address("https://dl.fabfilter.com/demo-ok/x.dmg"),
                                                   folder / "missing/x.dmg.part",
                                                   [](const URL&) { return true; }, {});
        ADD_FAILURE() << "no error";
    } catch (const FileDownloadError& error) {
        EXPECT_EQ(error.kind(), FileDownloadError::Case::file);
        EXPECT_EQ(error.fileError(), std::errc::no_such_file_or_directory);
    }
}

} // namespace
} // namespace td
