/*
 * Exercises the model's path from ticking an offered installer, through confirmation and the space
 * check, to the running download. The model offers requests only after a refresh, which compares
 * the installed 1.0 files of catalog() with the 2.0 releases of list(). Download states start in
 * the downloader, are published on its updates channel and reach the model's own map later through
 * a listener, so the tests wait for them with runUntil. The transfer gate of the test world holds
 * transfers back until a test opens it.
 */
#include "UpdatesModelHarness.hpp"

#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>

namespace td {
namespace {

using namespace fixtures;
using testing::await;
using testing::ModelWorld;
using testing::runUntil;

// The upper limit of the size type, for sums that must stop there instead of overflowing.
constexpr auto largest = std::numeric_limits<std::int64_t>::max();

/// Products "Synth 9", "Synth 10" and "Bass" of acme, each with an installer, and "Pad" of beta.
Catalog catalog() {
    return Catalog{{brand("acme", {product("acme", "s9", "Synth 9", {File{PluginFormat::vst3, "1.0"}}),
                                   product("acme", "s10", "Synth 10", {File{PluginFormat::vst3, "1.0"}}),
                                   product("acme", "bass", "Bass", {File{PluginFormat::vst3, "1.0"}})}),
                    brand("beta", {product("beta", "pad", "Pad", {File{PluginFormat::vst3, "1.0"}})})},
                   {},
                   {}};
}

// Offers version 2.0 for all four products of catalog(), with the installer on the vendor's own
// host. The keys join vendor and product with "|" and are the IDs by which the tests tick and
// download.
Feed list() {
    Feed feed = emptyFeed();
    feed.vendors["acme"] = vendor("acme.example", {"TEAM1"});
    feed.vendors["beta"] = vendor("beta.example", {"TEAM2"});
    for (const std::string key : {"s9", "s10", "bass"}) {
        feed.products["acme|" + key] =
            release("2.0", "acme.example", FeedSource::adapter, installerOn("acme.example", key + ".dmg"));
    }
    feed.products["beta|pad"] =
        release("2.0", "beta.example", FeedSource::adapter, installerOn("beta.example", "pad.dmg"));
    return feed;
}

// A model that has completed its first refresh. The world is declared before the model, so it is
// built first and destroyed last, and the model never outlives what its environment refers to.
struct Refreshed {
    Refreshed() {
        // The feed has to be cached before the refresh below, or there would be no releases to
        // offer.
        world.cache(list());
        model = std::make_unique<UpdatesModel>(world.environment());
        await(model->refresh(Inventory({}, ScanResult{}, catalog(), {})));
    }
    // Runs before the members are destroyed, so a transfer held at the gate can go on while the
    // model shuts down.
    ~Refreshed() { world.transferGate.open(); }

    ModelWorld world;
    std::unique_ptr<UpdatesModel> model;
};

TEST(InstallerSelection, TickingFoldingAndChoosing) {
    Refreshed r;
    auto& model = *r.model;
    // Created after the refresh, so only signals caused by the test itself are counted.
    QSignalSpy selection(&model, &UpdatesModel::selectionChanged);

    // An ID without an offer is ignored and sends no signal.
    model.toggleSelection("acme|nothing");
    EXPECT_TRUE(model.selection().empty());
    EXPECT_EQ(selection.count(), 0);
    model.toggleSelection("acme|s9");
    model.toggleSelection("acme|s9");
    EXPECT_TRUE(model.selection().empty());
    // Ticking and unticking notify once each, even though the selection ends as it began.
    EXPECT_EQ(selection.count(), 2);

    for (const std::string id : {"acme|s10", "acme|s9", "acme|bass", "beta|pad"}) {
        model.toggleSelection(id);
    }
    std::vector<std::string> names;
    for (const auto& request : model.installerChoices()) {
        names.push_back(request.name);
    }
    // The choices are sorted by name across vendors, whatever the order of ticking. Numbers
    // compare by value: plain text order would put "Synth 10" before "Synth 9".
    EXPECT_EQ(names, (std::vector<std::string>{"Bass", "Pad", "Synth 9", "Synth 10"}));

    // Unfolding leaves the ticks; folding unticks the brand's rows only.
    model.toggleBrand("acme", {"acme|s9", "acme|s10"});
    // "acme|bass" is of the same brand but was not among the rows passed in, so it keeps its tick.
    EXPECT_EQ(model.selection(), (std::set<std::string>{"acme|bass", "beta|pad"}));
    // The second toggle unfolds the brand, so the row passed here stays ticked.
    model.toggleBrand("acme", {"acme|bass"});
    EXPECT_EQ(model.selection(), (std::set<std::string>{"acme|bass", "beta|pad"}));

    model.clearSelection();
    // The selection is empty by now; clearing it again must not notify.
    const auto before = selection.count();
    model.clearSelection();
    EXPECT_EQ(selection.count(), before);
    EXPECT_TRUE(model.installerChoices().empty());
}

TEST(InstallerSelection, AskingForConfirmation) {
    Refreshed r;
    auto& model = *r.model;
    QSignalSpy pending(&model, &UpdatesModel::pendingConfirmationChanged);
    // Dereferenced unchecked, which relies on the refresh having offered this product.
    const auto request = *model.downloadRequest("acme|s9");
    model.askToDownload({request});
    // Asking again for the same requests changes nothing and sends no second signal.
    model.askToDownload({request});
    EXPECT_EQ(model.pendingConfirmation(), std::vector<DownloadRequest>{request});
    EXPECT_EQ(pending.count(), 1);
    // An empty list leaves no confirmation pending at all, rather than a pending one without
    // files.
    model.askToDownload({});
    EXPECT_EQ(model.pendingConfirmation(), std::nullopt);
}

TEST(InstallerConfirmation, SizesAndSpace) {
    using File = InstallerConfirmation::File;
    // The needed space is the total plus a tenth, rounded up: 10 needs 11, 11 needs 13 and 1 needs
    // 2. Unknown and negative sizes count as zero, so -50 and 10 total 10. Both sums stop at the
    // largest value instead of overflowing. Free space equal to the need is enough, and unknown
    // free space does not block the download.
    const struct {
        std::string name;
        std::vector<std::optional<std::int64_t>> sizes;
        std::optional<std::int64_t> free;
        std::int64_t total;
        std::int64_t needed;
        bool enough;
    } cases[] = {
        {"nothing", {}, 0, 0, 0, true},
        {"one byte", {1}, 1, 1, 2, false},
        {"ten", {10}, 11, 10, 11, true},
        {"eleven", {11}, 13, 11, 13, true},
        {"a size unknown, too little", {1000, std::nullopt}, 1099, 1000, 1100, false},
        {"a size unknown, just enough", {1000, std::nullopt}, 1100, 1000, 1100, true},
        {"free space unknown", {1000}, std::nullopt, 1000, 1100, true},
        {"sum beyond the largest value", {largest, 1}, largest, largest, largest, true},
        {"near the largest value", {largest - 10, 5}, largest - 1, largest - 5, largest, false},
        {"negative size", {-50, 10}, 11, 10, 11, true},
    };
    for (const auto& c : cases) {
        InstallerConfirmation confirmation;
        for (const auto& size : c.sizes) {
            // Name and file name play no part in the sums; the case is told apart by its name in
            // the failure message.
            confirmation.files.push_back(File{"n", "f.dmg", size});
        }
        confirmation.freeSpace = c.free;
        EXPECT_EQ(confirmation.totalSize(), c.total) << c.name;
        EXPECT_EQ(confirmation.neededSpace(), c.needed) << c.name;
        EXPECT_EQ(confirmation.hasEnoughSpace(), c.enough) << c.name;
    }
}

TEST(InstallerConfirmation, ShowsTheRequestsInOrderWithTheDownloadsFolder) {
    ModelWorld world;
    world.free = 4096;
    world.cache(list());
    UpdatesModel model(world.environment());
    await(model.refresh(Inventory({}, ScanResult{}, catalog(), {})));
    // Pad is asked for first, against the order of both IDs and vendors, to show that the order of
    // the requests is kept.
    const auto confirmation =
        model.confirmation({*model.downloadRequest("beta|pad"), *model.downloadRequest("acme|s9")});
    EXPECT_EQ(confirmation, (InstallerConfirmation{{{"Pad", "pad.dmg", 1000}, {"Synth 9", "s9.dmg", 1000}},
                                                   world.folder / "Downloads",
                                                   4096}));
    EXPECT_EQ(model.downloadsFolder(), world.folder / "Downloads");
}

TEST(InstallerDownloads, NothingStartsBeforeTheFirstRefresh) {
    ModelWorld world;
    world.cache(list());
    UpdatesModel model(world.environment());
    model.toggleSelection("acme|s9"); // not offered yet
    // Built by hand, because the model has no requests to give before a refresh.
    const DownloadRequest request{"acme|s9", "Synth 9", installerOn("acme.example", "s9.dmg"),
                                  "acme",    {},        {}};
    model.startDownloads({request});
    model.retryDownload("acme|s9");
    model.downloader().idle();
    // Looks at the downloader itself, since the model's copy lags behind and could be empty for
    // that reason alone.
    EXPECT_TRUE(model.downloader().states().empty());
}

/// Fails the first transfer at once; the later ones run as scripted.
class FailingFirst final : public FileDownloading {
public:
    explicit FailingFirst(testing::DownloadScript script) : later_(std::move(script)) {}

    HTTPResponse download(const URL& url, const FileURL& destination, const RedirectTest& redirectAllowed,
                          const ProgressSink& progress, std::stop_token stop) const override {
        // exchange returns the old value and sets the flag in one step, so exactly one call fails
        // even if transfers start on several threads.
        if (!failed_.exchange(true)) {
            throw FileDownloadError::transfer("connection reset");
        }
        return later_.download(url, destination, redirectAllowed, progress, stop);
    }

private:
    testing::ScriptedDownloader later_;
    // Mutable because download is const in the interface.
    mutable std::atomic<bool> failed_ = false;
};

// An ID without a state counts as not matching, so this can be polled before the first state has
// arrived.
bool isIn(const UpdatesModel& model, const std::string& id, bool (*test)(const DownloadState&)) {
    const auto state = model.downloads().find(id);
    return state != model.downloads().end() && test(state->second);
}

bool failed(const DownloadState& state) {
    return state.failed() != nullptr;
}
bool ready(const DownloadState& state) {
    return state.ready() != nullptr;
}
bool queued(const DownloadState& state) {
    return state.isQueued();
}
// True while five bytes have arrived, which shows a transfer that has begun and is not finished.
bool atFive(const DownloadState& state) {
    return state.downloading() && state.downloading()->received == 5;
}

TEST(InstallerDownloads, StatesArriveThroughTheListenerAndFailedOnesCanBeRetried) {
    ModelWorld world;
    // The replacement must be in place before the model takes its environment from the world.
    world.fileDownloader = std::make_shared<FailingFirst>(world.transfers);
    world.cache(list());
    UpdatesModel model(world.environment());
    await(model.refresh(Inventory({}, ScanResult{}, catalog(), {})));
    for (const std::string id : {"acme|s9", "acme|bass", "beta|pad"}) {
        model.toggleSelection(id);
    }
    QSignalSpy selection(&model, &UpdatesModel::selectionChanged);

    model.startDownloads({*model.downloadRequest("acme|s9"), *model.downloadRequest("beta|pad")});
    // Starting downloads unticks the started rows only, and one signal covers both.
    EXPECT_EQ(model.selection(), std::set<std::string>{"acme|bass"});
    EXPECT_EQ(selection.count(), 1);
    EXPECT_TRUE(model.downloads().empty()); // not before the listener has copied the downloader's map

    // The request for Synth 9 was passed first, so its transfer takes the single failure, and Pad
    // then runs up to the closed gate.
    ASSERT_TRUE(runUntil([&] { return isIn(model, "acme|s9", failed) && isIn(model, "beta|pad", atFive); }));
    // Retrying a download that runs, or one never started, does nothing.
    model.retryDownload("beta|pad");
    model.retryDownload("acme|bass");
    // A failed one is queued again, behind the one that runs.
    model.retryDownload("acme|s9");
    ASSERT_TRUE(runUntil([&] { return isIn(model, "acme|s9", queued); }));
    // The ignored retry must not have created an entry for a product that was never started.
    EXPECT_FALSE(model.downloads().contains("acme|bass"));

    model.cancelDownload("beta|pad");
    // Cancelling removes the entry instead of leaving a cancelled state behind.
    ASSERT_TRUE(runUntil([&] { return !model.downloads().contains("beta|pad"); }));
    // With the gate open, the second attempt for Synth 9 can run to its end.
    world.transferGate.open();
    ASSERT_TRUE(runUntil([&] { return isIn(model, "acme|s9", ready); }));
    EXPECT_EQ(model.downloads().size(), 1U);
}

TEST(InstallerDownloads, TheListenerCopiesOnlyChangedMaps) {
    ModelWorld world;
    UpdatesModel model(world.environment());
    QSignalSpy downloads(&model, &UpdatesModel::downloadsChanged);
    // Published straight into the downloader's channel, so no transfer is needed to test the
    // listener.
    const DownloadStates queued{{"acme|s9", DownloadState::queued()}};

    model.downloader().updates().publish(queued);
    ASSERT_TRUE(runUntil([&] { return model.downloads() == queued; }));
    EXPECT_EQ(downloads.count(), 1);

    // An equal map, and then a different one: only the second notifies.
    model.downloader().updates().publish(queued);
    // An equal map gives no sign that could be waited for, so a different one follows it. A count
    // of two after its arrival shows that the equal map sent no signal.
    const DownloadStates verifying{{"acme|s9", DownloadState::verifying()}};
    model.downloader().updates().publish(verifying);
    ASSERT_TRUE(runUntil([&] { return model.downloads() == verifying; }));
    EXPECT_EQ(downloads.count(), 2);
}

TEST(InstallerDownloads, AModelDestroyedWhileADownloadRunsIsNotTouched) {
    ModelWorld world;
    world.cache(list());
    // Held by pointer so that the test can choose the moment of destruction.
    auto model = std::make_unique<UpdatesModel>(world.environment());
    await(model->refresh(Inventory({}, ScanResult{}, catalog(), {})));
    model->startDownloads({*model->downloadRequest("acme|s9")});
    // Makes sure the transfer has reached the gate; otherwise the model might be destroyed before
    // anything runs.
    ASSERT_TRUE(world.transferGate.awaitArrivals());

    model.reset(); // stops the transfer and the listener while hand-overs may be pending
    // Events are drained before and after the gate opens, so that calls still queued for the
    // destroyed model would be delivered here, inside the test.
    testing::drainEvents();
    world.transferGate.open();
    testing::drainEvents();
    // There is no value to compare: the test passes by getting this far without a crash.
    SUCCEED();
}

} // namespace
} // namespace td
