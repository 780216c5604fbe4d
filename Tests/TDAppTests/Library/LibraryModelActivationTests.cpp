// The library model's start and activation as they reach the updates model's version list, and the
// helper's self test.
#include "../Installers/ScriptedTransfers.hpp"
#include "../Updates/ScriptedFetcher.hpp"
#include "../Updates/UpdatesModelHarness.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDHelperKit/HelperClientError.hpp"

#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace td {
namespace {

using testing::await;
using testing::Gate;
using testing::runUntil;
using testing::ScriptedFetcher;
using testing::TemporaryFolder;

/// A sandbox whose version list is asked for through a fetcher that answers 503 (so every
/// download fails and stays due) and counts the requests; optionally held at a gate.
struct ListSandbox {
    explicit ListSandbox(const std::string& frequency, Gate* gate = nullptr)
        : environment(AppEnvironment::sandbox(folder.url())),
          fetcher(std::make_shared<ScriptedFetcher>([gate](const HTTPRequest& request) {
              if (gate) {
                  gate->pass();
              }
              return HTTPResult{"", HTTPResponse(503, *request.url, {})};
          })) {
        environment.fetcher = fetcher;
        environment.settings->set(frequency, std::string(SettingsKey::updateFrequency));
    }
    /// The state file of the version-list cache with a last download `ago` before now.
    void lastDownloadAgo(std::chrono::seconds ago) const {
        const auto since2001 = std::chrono::duration<double>(std::chrono::system_clock::now() - ago -
                                                             Date(std::chrono::seconds(978'307'200)))
                                   .count();
        folder.writeFile("feed.state.json", R"({"lastDownload":)" + std::to_string(since2001) + "}");
    }
    std::size_t requests() const { return fetcher->requests().size(); }

    TemporaryFolder folder;
    AppEnvironment environment;
    std::shared_ptr<ScriptedFetcher> fetcher;
};

// Each case: the list requests made once start's download has ended, then once an activation
// returned. A failed download stays due, so a due activation asks again.
TEST(LibraryModelActivation, VersionListIsDownloadedWhenDue) {
    const struct {
        std::string name;
        std::string frequency;
        std::optional<std::chrono::seconds> lastDownload;
        std::size_t afterStart;
        std::size_t afterActivation;
    } cases[] = {
        {"daily, never downloaded", "daily", std::nullopt, 1, 2},
        {"weekly, eight days ago", "weekly", std::chrono::hours(8 * 24), 1, 2},
        {"daily, an hour ago", "daily", std::chrono::hours(1), 0, 0},
        {"manually", "manually", std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        ListSandbox sandbox(c.frequency);
        if (c.lastDownload) {
            sandbox.lastDownloadAgo(*c.lastDownload);
        }
        LibraryModel model(sandbox.environment);
        QSignalSpy downloading(&model.updates(), &UpdatesModel::isDownloadingChanged);
        await(model.becameActive());
        EXPECT_EQ(sandbox.requests(), 0U) << c.name << ": no inventory yet";

        await(model.start());
        ASSERT_TRUE(runUntil([&] { return downloading.count() == 2 * static_cast<int>(c.afterStart); }))
            << c.name;
        EXPECT_EQ(sandbox.requests(), c.afterStart) << c.name;

        await(model.becameActive());
        EXPECT_EQ(sandbox.requests(), c.afterActivation) << c.name;
        EXPECT_FALSE(model.updates().isDownloading()) << c.name;
    }
}

// Start returns while the list request it launched is still held; the download then ends on its own.
TEST(LibraryModelActivation, StartDoesNotWaitForTheVersionList) {
    Gate gate;
    ListSandbox sandbox("daily", &gate);
    LibraryModel model(sandbox.environment);
    await(model.start());
    ASSERT_TRUE(model.inventory());
    ASSERT_TRUE(runUntil([&] { return model.updates().isDownloading(); }));
    EXPECT_TRUE(gate.awaitArrivals());

    gate.open();
    EXPECT_TRUE(runUntil([&] { return !model.updates().isDownloading(); }));
    EXPECT_EQ(sandbox.requests(), 1U);
    EXPECT_TRUE(model.updates().problem().has_value());
}

// The self test runs off the main thread and comes back as the text the helper settings show.
TEST(LibraryModelActivation, HelperSelfTestGivesTheReportOrTheError) {
    const struct {
        std::string name;
        std::function<std::string()> selfTest;
        std::string shown;
    } cases[] = {
        {"a report", [] { return std::string("socket: ok\nmoves: ok"); }, "socket: ok\nmoves: ok"},
        {"a client error",
         []() -> std::string { throw HelperClientError::unavailable("No reply from the helper"); },
         "No reply from the helper"},
        {"no helper", nullptr, ""},
    };
    for (const auto& c : cases) {
        const TemporaryFolder folder;
        auto environment = AppEnvironment::sandbox(folder.url());
        std::atomic<bool> onMainThread = false;
        if (c.selfTest) {
            environment.helperSelfTest = [&, selfTest = c.selfTest] {
                onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
                return selfTest();
            };
        }
        LibraryModel model(environment);
        EXPECT_EQ(await(model.helperSelfTest()), c.shown) << c.name;
        EXPECT_FALSE(onMainThread) << c.name;
    }
}

} // namespace
} // namespace td
