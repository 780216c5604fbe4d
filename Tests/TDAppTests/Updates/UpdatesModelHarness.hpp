#pragma once
// A world for the updates model under a real event loop: an environment over a temporary folder
// with an in-memory store and settings, a version list signed with a test key, a fetcher that can
// hold the model's requests at a gate, the scripted installer transfers, and helpers that run the
// event loop until a coroutine or a condition is done.

#include "../Installers/ScriptedTransfers.hpp"
#include "ReportFixtures.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Environment/MemorySettings.hpp"
#include "TDApp/Updates/UpdatesModel.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

namespace td::testing {

/// What happened, in order, across threads.
class EventLog {
public:
    void add(std::string event) {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const {
        const std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

/// Answers the version list with the served bytes (status 200) and a submission with
/// `submitStatus`; logs "GET <path>" or "POST <path>"; holds list requests at `listGate` when set.
class ModelFetcher final : public HTTPFetching {
public:
    explicit ModelFetcher(EventLog& log) : log_(log) {}

    void serve(std::string body) {
        const std::lock_guard lock(mutex_);
        served_ = std::move(body);
    }
    void holdListAt(Gate* gate) { listGate_ = gate; }
    void answerSubmissions(int status) { submitStatus_ = status; }

protected:
    HTTPResult fetch(const HTTPRequest& request, std::stop_token stop) const override {
        log_.add(request.method + " " + request.url->path());
        if (request.method == "POST") {
            return HTTPResult{"", HTTPResponse(submitStatus_, *request.url, {})};
        }
        if (listGate_) {
            listGate_->pass(stop);
        }
        const std::lock_guard lock(mutex_);
        if (served_.empty()) {
            return HTTPResult{"", HTTPResponse(503, *request.url, {})};
        }
        return HTTPResult{served_, HTTPResponse(200, *request.url, {})};
    }

private:
    EventLog& log_;
    mutable std::mutex mutex_;
    std::string served_;
    Gate* listGate_ = nullptr;
    int submitStatus_ = 200;
};

class NoApps final : public AppLocator {
public:
    std::vector<FileURL> urls(const std::string&) const override { return {}; }
};

/// Finds every bundle identifier at one made-up path.
class EveryApp final : public AppLocator {
public:
    explicit EveryApp(FileURL bundle) : bundle_(std::move(bundle)) {}
    std::vector<FileURL> urls(const std::string&) const override { return {bundle_}; }

private:
    FileURL bundle_;
};

inline const FeedSigning::KeyPair& modelFeedKey() {
    static const auto key = FeedSigning::makeKey();
    return key;
}

struct ModelWorld {
    TemporaryFolder folder;
    EventLog log;
    std::shared_ptr<ModelFetcher> fetcher = std::make_shared<ModelFetcher>(log);
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<Store> store = std::make_shared<Store>(":memory:");
    Gate transferGate;
    std::optional<std::int64_t> free = std::nullopt;
    DownloadScript transfers = heldTransfers(transferGate);
    std::shared_ptr<const AppLocator> locator = std::make_shared<NoApps>();
    /// Replaces the scripted transfers when set.
    std::shared_ptr<const FileDownloading> fileDownloader;

    ModelWorld() { folder.makeFolder("Downloads"); }

    /// Transfers of 1000 bytes (the size the fixtures' installers give) that report 5 bytes and
    /// then wait at the gate.
    static DownloadScript heldTransfers(Gate& gate) {
        DownloadScript script;
        script.body = std::string(1000, 'x');
        script.progress = {5};
        script.gate = &gate;
        return script;
    }

    AppEnvironment environment() const {
        AppEnvironment environment;
        environment.store = store;
        environment.fetcher = fetcher;
        environment.feedURL = fixtures::url("https://www.maker.invalid/feed.json");
        environment.submitURL = fixtures::url("https://backend.maker.invalid/rest/v1/submissions");
        environment.anonKey = "anon";
        environment.feedPublicKey = modelFeedKey().publicKey;
        environment.feedCache = folder / "feed.json";
        environment.settings = settings;
        environment.downloadsFolder = folder / "Downloads";
        environment.fileDownloader =
            fileDownloader ? fileDownloader : std::make_shared<ScriptedDownloader>(transfers);
        environment.installerVerifier = std::make_shared<ScriptedVerifier>(std::nullopt);
        environment.freeSpace = [free = free](const FileURL&) { return free; };
        environment.trashFile = [](const FileURL&) {};
        environment.appLocator = locator;
        return environment;
    }

    static std::string sealed(const Feed& feed) {
        return std::string(textOf(FeedSigning::seal(feed, modelFeedKey().privateKey)));
    }
    void cache(const Feed& feed) const { folder.writeFile("feed.json", sealed(feed)); }
    /// The state file with a last download at `date`.
    void lastDownloadAt(Date date) const {
        const auto since2001 =
            std::chrono::duration<double>(date - Date(std::chrono::seconds(978'307'200))).count();
        folder.writeFile("feed.state.json", R"({"lastDownload":)" + std::to_string(since2001) + "}");
    }
};

/// Runs the event loop until the task is done and returns its value.
template <typename T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<>&& task) {
    QCoro::waitFor(std::move(task));
}

/// Runs the event loop until `done` holds; false when it did not within the bound.
inline bool runUntil(const std::function<bool()>& done) {
    QTimer tick;
    tick.start(5);
    const QDeadlineTimer bound(20'000);
    while (!done()) {
        if (bound.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

/// Runs what is queued on the event loop now.
inline void drainEvents() {
    QCoreApplication::processEvents();
}

} // namespace td::testing
