/*
 * Drives the updates model through refreshes, downloads, submissions, ticks, skips and hand-set
 * versions, and checks its report, its signals and what reached the store, the settings and the
 * fetcher. A test puts a signed list into a ModelWorld's cache or lets the world's fetcher serve
 * one, then makes the model and awaits its coroutines on the event loop. A refresh builds the
 * report from the cached list without fetching, while a download fetches first. The world is
 * declared before the model and so outlives it, which matters because the fetcher refers to the
 * world's log.
 */
#include "UpdatesModelHarness.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace td {
namespace {

using namespace fixtures;
using namespace std::chrono;
using testing::await;
using testing::ModelWorld;

const std::string domain = "acme.example";
// Later than the dates in the fixtures, which end on 21 December, and fixed, so ages computed from
// it are exact to the second.
const Date now = sys_days{year{2026} / December / 22} + hours(12);

// Only the catalog is filled in; the other parts of the inventory stay empty.
Inventory inventoryOf(Catalog catalog) {
    return Inventory({}, ScanResult{}, std::move(catalog), {});
}

/// Two products of acme with a newer release and an installer each, and one of beta without one.
Catalog twoBrands() {
    return Catalog{{brand("acme", {product("acme", "p", "1.0"), product("acme", "q", "1.0")}),
                    brand("beta", {product("beta", "r", "1.0")})},
                   {},
                   {}};
}

// Matches twoBrands: each of its three products is at 1.0 and has a release 2.0 here. Both acme
// releases have an installer, with different file names so that requests can be told apart, and
// beta|r has none. The product acme|new of withUnknownProduct is left out of both products and
// catalogProducts, which is what makes it unknown.
Feed listForTwoBrands() {
    Feed feed = emptyFeed();
    feed.vendors["acme"] = vendor(domain, {"TEAM1"});
    feed.vendors["beta"] = vendor("beta.example");
    feed.products["acme|p"] = release("2.0", domain, FeedSource::adapter, installerOn(domain, "P.dmg"));
    feed.products["acme|q"] = release("2.0", domain, FeedSource::adapter, installerOn(domain, "Q.dmg"));
    feed.products["beta|r"] = release("2.0", "beta.example");
    feed.catalogProducts = {"acme|p", "acme|q", "beta|r"};
    return feed;
}

// environment() copies the world's pointers, so replacing the store or another member has to
// happen before this call. Later changes to the cached file or to what the fetcher serves still
// reach the model.
std::unique_ptr<UpdatesModel> modelIn(const ModelWorld& world) {
    return std::make_unique<UpdatesModel>(world.environment(), [] { return now; });
}

// The lookup of a product's row answers from each new report: every row by its ID, and none for
// a product that a later report no longer lists.
TEST(UpdatesModel, ProductLookupFollowsEachReport) {
    ModelWorld world;
    world.cache(listForTwoBrands());
    const auto model = modelIn(world);
    // Before the first refresh there is no report, and a lookup gives none instead of failing.
    EXPECT_FALSE(model->update("acme|p").has_value());

    await(model->refresh(inventoryOf(twoBrands())));
    for (const ProductUpdate& row : model->report()->products) {
        EXPECT_EQ(model->update(row.productID), row) << row.productID;
    }

    // The second inventory has lost acme altogether, so a lookup still answering from the first
    // report would find acme|p.
    await(model->refresh(inventoryOf(Catalog{{brand("beta", {product("beta", "r", "1.0")})}, {}, {}})));
    ASSERT_EQ(model->report()->products.size(), 1U);
    EXPECT_FALSE(model->update("acme|p").has_value());
    ASSERT_TRUE(model->update("beta|r").has_value());
    EXPECT_EQ(model->update("beta|r")->name, model->report()->products.front().name);
}

TEST(UpdatesModel, RefreshBuildsTheReportAndItsRequests) {
    ModelWorld world;
    world.cache(listForTwoBrands());
    world.lastDownloadAt(now - hours(1));
    const auto model = modelIn(world);
    EXPECT_FALSE(model->report().has_value());

    await(model->refresh(inventoryOf(twoBrands())));

    ASSERT_TRUE(model->report().has_value());
    EXPECT_EQ(model->report()->products.size(), 3U);
    // The time comes from the state file, and a refresh does not move it.
    EXPECT_EQ(model->lastDownload(), now - hours(1));
    const auto p = model->update("acme|p");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->state, UpdateState::updateAvailable);
    EXPECT_FALSE(model->update("nobody|x").has_value());
    ASSERT_TRUE(model->vendor("acme").has_value());
    EXPECT_EQ(model->vendor("acme")->teamIDs, std::vector<std::string>{"TEAM1"});

    std::vector<std::string> offered;
    for (const auto& [id, request] : model->installerRequests()) {
        offered.push_back(id + " " + request.installer.fileName);
    }
    // The requests come in order of product ID. beta|r has an update too but is absent, because
    // its release has no installer.
    EXPECT_EQ(offered, (std::vector<std::string>{"acme|p P.dmg", "acme|q Q.dmg"}));
    EXPECT_TRUE(model->offersAnyInstaller());
    EXPECT_FALSE(model->offersInstaller("beta|r"));
}

TEST(UpdatesModel, WithoutACachedListTheReportHasNoReleases) {
    ModelWorld world;
    // Bytes that are not a signed list count as no list. The rows then become notFound and not
    // notInCatalog, so no product is put forward for submission merely because the list could not
    // be read.
    world.folder.writeFile("feed.json", "not a signed list");
    const auto model = modelIn(world);
    await(model->refresh(inventoryOf(twoBrands())));
    ASSERT_TRUE(model->report().has_value());
    EXPECT_EQ(model->update("acme|p")->state, UpdateState::notFound);
    EXPECT_TRUE(model->installerRequests().empty());
    EXPECT_TRUE(model->pendingSubmissions().empty());
    EXPECT_FALSE(model->lastDownload().has_value());
}

TEST(UpdatesModel, SecondDownloadWhileOneRunsReturnsAtOnce) {
    ModelWorld world;
    // The fetcher keeps a bare pointer to this gate, so the gate has to live until the download is
    // done.
    testing::Gate list;
    world.fetcher->holdListAt(&list);
    world.fetcher->serve(ModelWorld::sealed(listForTwoBrands()));
    const auto model = modelIn(world);
    QSignalSpy downloading(model.get(), &UpdatesModel::isDownloadingChanged);
    // Held in a variable because the first download outlives the statement that starts it; a
    // temporary would be destroyed while the coroutine is still suspended.
    const auto inventory = inventoryOf(twoBrands());

    auto first = model->downloadNow(inventory);
    // Waits until the request stands at the gate. From here the first download is certainly
    // running, and it cannot finish before open().
    ASSERT_TRUE(list.awaitArrivals());
    EXPECT_TRUE(model->isDownloading());
    auto second = model->downloadNow(inventory);
    // Ready although the event loop has not run since the call: the second download returned
    // without waiting for the first.
    EXPECT_TRUE(second.isReady());
    list.open();
    await(std::move(first));

    EXPECT_EQ(world.log.events(), std::vector<std::string>{"GET /feed.json"});
    EXPECT_FALSE(model->isDownloading());
    // One change to true and one to false. A second call that touched the flag would raise the
    // count.
    EXPECT_EQ(downloading.count(), 2);
    EXPECT_FALSE(model->problem().has_value());
    EXPECT_EQ(model->update("acme|p")->state, UpdateState::updateAvailable);
}

/// Counts the notifications of every observed field of the model.
struct AllSignals {
    // The spies start counting when they are constructed, so this object has to be made after the
    // set-up steps whose signals should not count.
    explicit AllSignals(UpdatesModel& model)
        : report(&model, &UpdatesModel::reportChanged),
          requests(&model, &UpdatesModel::installerRequestsChanged),
          selection(&model, &UpdatesModel::selectionChanged),
          successors(&model, &UpdatesModel::successorsChanged),
          pending(&model, &UpdatesModel::pendingSubmissionsChanged),
          lastDownload(&model, &UpdatesModel::lastDownloadChanged) {}

    int total() const {
        return int(report.count() + requests.count() + selection.count() + successors.count() +
                   pending.count() + lastDownload.count());
    }

    QSignalSpy report, requests, selection, successors, pending, lastDownload;
};

// A download is due from exactly one interval after the last one: daily is due at 86,400 seconds
// and not at 86,399. A last download in the future is not due, and manually is not due even when
// there was none.
TEST(UpdatesModel, DownloadIsDueByTheScheduleInTheStateFile) {
    const struct {
        std::string name;
        UpdateFrequency frequency;
        // Time from the last download to now. None leaves the state file out, and a negative value
        // puts the download after now: -60 means a minute ahead.
        std::optional<seconds> ago;
        bool downloads;
    } cases[] = {
        {"manually, never downloaded", UpdateFrequency::manually, std::nullopt, false},
        {"daily, never downloaded", UpdateFrequency::daily, std::nullopt, true},
        {"daily, a day ago", UpdateFrequency::daily, seconds(86'400), true},
        {"daily, a second less", UpdateFrequency::daily, seconds(86'399), false},
        {"weekly, a week ago", UpdateFrequency::weekly, seconds(604'800), true},
        {"weekly, six days ago", UpdateFrequency::weekly, seconds(6 * 86'400), false},
        {"daily, in the future", UpdateFrequency::daily, seconds(-60), false},
    };
    for (const auto& c : cases) {
        ModelWorld world;
        if (c.ago) {
            world.lastDownloadAt(now - *c.ago);
        }
        const auto model = modelIn(world);
        model->setFrequency(c.frequency);
        await(model->downloadIfDue(inventoryOf({})));
        // Nothing is served, so a due download gets status 503. The log still holds its one GET,
        // which shows that it was tried.
        EXPECT_EQ(world.log.events().size(), c.downloads ? 1U : 0U) << c.name;
        // A download that is not due builds no report either, while a failed one still does.
        EXPECT_EQ(model->report().has_value(), c.downloads) << c.name;
    }
}

TEST(UpdatesModel, FailedDownloadShowsAsTheProblemAndTheReportComesFromTheCache) {
    ModelWorld world;
    world.cache(listForTwoBrands());
    const auto model = modelIn(world);
    // The fetcher has nothing to serve and answers 503, so the list written to the cache above is
    // the only source for the report.
    await(model->downloadNow(inventoryOf(twoBrands())));
    EXPECT_EQ(model->problem(), FeedProblem::http(503));
    EXPECT_EQ(model->update("acme|p")->state, UpdateState::updateAvailable);

    // A refresh keeps the problem; the next successful download clears it.
    await(model->refresh(inventoryOf(twoBrands())));
    EXPECT_EQ(model->problem(), FeedProblem::http(503));
    world.fetcher->serve(ModelWorld::sealed(listForTwoBrands()));
    await(model->downloadNow(inventoryOf(twoBrands())));
    EXPECT_EQ(model->problem(), std::nullopt);
}

// The list knows p but not new, so exactly one product is put forward for submission.
Catalog withUnknownProduct() {
    return Catalog{{brand("acme", {product("acme", "p", "1.0"), product("acme", "new", "1.0")})}, {}, {}};
}

TEST(UpdatesModel, UnknownPluginsAreSentAfterTheDownloadOnlyWhenSharingIsAllowed) {
    const struct {
        // The stored answer to the sharing question; none means it has not been answered, which is
        // not the same as false.
        std::optional<bool> answer;
        bool sends;
        bool asks;
    } cases[] = {{std::nullopt, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        ModelWorld world;
        world.fetcher->serve(ModelWorld::sealed(listForTwoBrands()));
        const auto model = modelIn(world);
        model->setShareUnknownPlugins(c.answer);
        // Changes of the flag go into the same log as the requests, so one sequence shows both.
        // "done" comes before the POST: the submission starts after the download has ended and
        // does not count as downloading.
        QObject::connect(model.get(), &UpdatesModel::isDownloadingChanged,
                         [&] { world.log.add(model->isDownloading() ? "downloading" : "done"); });
        await(model->downloadNow(inventoryOf(withUnknownProduct())));

        std::vector<std::string> expected{"downloading", "GET /feed.json", "done"};
        if (c.sends) {
            expected.push_back("POST /rest/v1/submissions");
        }
        const auto label = c.answer ? (*c.answer ? "true" : "false") : "none";
        EXPECT_EQ(world.log.events(), expected) << label;
        EXPECT_EQ(world.store->submittedProductIDs(),
                  c.sends ? std::set<std::string>{"acme|new"} : std::set<std::string>{})
            << label;
        // Only an unanswered question leaves the product pending. After true it has been sent and
        // recorded, and after false it is not offered.
        EXPECT_EQ(model->pendingSubmissions().size(), c.asks ? 1U : 0U) << label;
    }
}

// The failure is kept in memory for the page, and nothing is recorded as sent.
TEST(UpdatesModel, AFailedSubmissionRecordsNothing) {
    ModelWorld world;
    world.fetcher->serve(ModelWorld::sealed(listForTwoBrands()));
    // This status applies to POST requests only. The list itself still downloads, so the failure
    // comes from the submission alone.
    world.fetcher->answerSubmissions(500);
    const auto model = modelIn(world);
    model->setShareUnknownPlugins(true);
    QSignalSpy outcome(model.get(), &UpdatesModel::lastSubmissionChanged);
    await(model->downloadNow(inventoryOf(withUnknownProduct())));
    EXPECT_TRUE(world.store->submittedProductIDs().empty());
    EXPECT_EQ(model->lastSubmission(), SubmissionOutcome::failed);
    EXPECT_EQ(outcome.count(), 1);
}

TEST(UpdatesModel, AnsweringTheSharingQuestion) {
    for (const bool answer : {false, true}) {
        ModelWorld world;
        world.cache(listForTwoBrands());
        const auto model = modelIn(world);
        const auto inventory = inventoryOf(withUnknownProduct());
        await(model->refresh(inventory));
        // Stops the test when nothing is pending, because front() on an empty list is undefined.
        ASSERT_EQ(model->pendingSubmissions().size(), 1U);
        EXPECT_EQ(model->pendingSubmissions().front().productKey, "new");

        EXPECT_FALSE(model->lastSubmission()) << answer;
        // Agreeing sends the pending product at once, without a download before it; the log below
        // then holds a single request.
        await(model->answerSharing(answer, inventory));
        EXPECT_TRUE(model->pendingSubmissions().empty()) << answer;
        // Declining leaves no outcome at all: none means that nothing was tried, as opposed to
        // failed.
        EXPECT_EQ(model->lastSubmission(), answer ? std::optional(SubmissionOutcome::sent) : std::nullopt)
            << answer;
        // The answer is stored as text, so a stored "false" differs from a setting that is absent,
        // and the question does not come back.
        EXPECT_EQ(world.settings->string(std::string(SettingsKey::shareUnknownPlugins)),
                  answer ? "true" : "false");
        EXPECT_EQ(world.log.events().size(), answer ? 1U : 0U) << answer;
        // Once answered, a refresh asks no more.
        await(model->refresh(inventory));
        EXPECT_TRUE(model->pendingSubmissions().empty()) << answer;
    }
}

TEST(UpdatesModel, AnEqualRefreshNotifiesNobody) {
    ModelWorld world;
    world.cache(listForTwoBrands());
    world.lastDownloadAt(now - hours(2));
    const auto model = modelIn(world);
    const auto inventory = inventoryOf(twoBrands());
    await(model->refresh(inventory));
    // Ticked before the spies are made, so its own signal is not counted, and the refresh has a
    // selection it must leave alone.
    model->toggleSelection("acme|p");

    AllSignals observed(*model);
    await(model->refresh(inventory));
    EXPECT_EQ(observed.total(), 0);
    EXPECT_EQ(model->selection(), std::set<std::string>{"acme|p"});
}

TEST(UpdatesModel, ARefreshKeepsOnlyTheTicksThatStillHaveAnInstaller) {
    ModelWorld world;
    world.cache(listForTwoBrands());
    const auto model = modelIn(world);
    await(model->refresh(inventoryOf(twoBrands())));
    model->toggleSelection("acme|p");
    model->toggleSelection("acme|q");

    Feed newer = listForTwoBrands();
    // q keeps its release 2.0 and loses only the installer. It is still an update, but there is
    // nothing left to install, so its tick has to go.
    newer.products["acme|q"].installer = std::nullopt;
    world.cache(newer);
    QSignalSpy selection(model.get(), &UpdatesModel::selectionChanged);
    await(model->refresh(inventoryOf(twoBrands())));
    EXPECT_EQ(model->selection(), std::set<std::string>{"acme|p"});
    // Dropping a tick changes the selection once; p stays ticked throughout.
    EXPECT_EQ(selection.count(), 1);
    EXPECT_FALSE(model->offersInstaller("acme|q"));
}

TEST(UpdatesModel, SuccessorsComeFromTheCatalogAndTheList) {
    ModelWorld world;
    Feed feed = listForTwoBrands();
    // The list gives successors per vendor with bare product keys, and the model joins them into
    // full IDs: p to q under acme becomes acme|p to acme|q.
    feed.successors["acme"] = {{"p", "q"}};
    world.cache(feed);
    const auto model = modelIn(world);
    await(model->refresh(inventoryOf(twoBrands())));
    EXPECT_EQ(model->successors(), (std::map<std::string, std::string>{{"acme|p", "acme|q"}}));
}

TEST(UpdatesModel, SkippingAndStoppingToSkip) {
    ModelWorld world;
    world.cache(listForTwoBrands());
    const auto model = modelIn(world);
    const auto inventory = inventoryOf(twoBrands());

    // Before the first refresh the skip is stored, and nothing is refreshed.
    ProductUpdate row{.productID = "acme|p",
                      .vendorKey = "acme",
                      .name = "p",
                      .installedDisplay = {},
                      .formats = {},
                      .latest = LatestRelease{"2.0", Version({2}), {}, {}, {}, now, {}},
                      .found = {},
                      .state = UpdateState::updateAvailable};
    await(model->skip(row));
    // A skip is stored as the product ID with the version that was skipped.
    EXPECT_EQ(world.store->skippedVersions(), (std::map<std::string, std::string>{{"acme|p", "2.0"}}));
    EXPECT_FALSE(model->report().has_value());

    await(model->refresh(inventory));
    EXPECT_EQ(model->update("acme|p")->state, UpdateState::skipped);
    // The release still has an installer, but a skipped version is not offered.
    EXPECT_FALSE(model->offersInstaller("acme|p"));

    // A row without a latest release stores nothing and refreshes nothing.
    QSignalSpy report(model.get(), &UpdatesModel::reportChanged);
    // A copy under another ID, so a wrongly stored skip would appear as a second entry.
    ProductUpdate unknown = row;
    unknown.productID = "acme|q";
    unknown.latest = std::nullopt;
    await(model->skip(unknown));
    EXPECT_EQ(world.store->skippedVersions().size(), 1U);

    await(model->stopSkipping(*model->update("acme|p")));
    EXPECT_TRUE(world.store->skippedVersions().empty());
    EXPECT_EQ(model->update("acme|p")->state, UpdateState::updateAvailable);
    // The spy has seen both calls: the skip without a release added nothing, and stopSkipping
    // refreshed once with the inventory of the last refresh.
    EXPECT_EQ(report.count(), 1);

    const AppUpdate app{.key = "reaper",
                        .vendorKey = "cockos",
                        .name = "REAPER",
                        .kind = AppKind::daw,
                        .path = "/A",
                        .installedDisplay = "7.0",
                        .latest = row.latest,
                        .found = {},
                        .state = UpdateState::updateAvailable,
                        .supersededBy = {}};
    await(model->skip(app));
    // Skipped apps share the map with products and are told apart by the prefix: the key "reaper"
    // is stored as "app|reaper".
    EXPECT_EQ(world.store->skippedVersions(), (std::map<std::string, std::string>{{"app|reaper", "2.0"}}));
}

TEST(UpdatesModel, HandSetVersions) {
    // The two ways in differ on blank text. The text form takes it as a wish to clear the version,
    // while the optional form refuses an empty string and clears only on none. Both trim
    // surrounding blanks, so " \t2.5 " is stored as "2.5".
    const struct {
        std::string name;
        // Chooses setManualVersionText, which takes plain text; such a case must have a given
        // value, because it is dereferenced below.
        bool textForm;
        std::optional<std::string> given;
        bool accepted;
        std::optional<std::string> stored;
    } cases[] = {
        {"padded version", false, " \t2.5 ", true, "2.5"},
        {"none clears", false, std::nullopt, true, std::nullopt},
        {"empty text", false, "", false, "1.5"},
        {"seven parts", false, "1.2.3.4.5.6.7", false, "1.5"},
        {"not a version", false, "2.5 beta", false, "1.5"},
        {"blank text clears", true, "   ", true, std::nullopt},
        {"text form", true, " 3.0", true, "3.0"},
    };
    for (const auto& c : cases) {
        ModelWorld world;
        world.cache(listForTwoBrands());
        // Starting from 1.5 keeps the outcomes apart: a refused input leaves 1.5, a clear leaves
        // nothing, and an accepted version replaces it.
        world.store->setManualVersion("acme|p", "1.5", timestampFromSeconds(1));
        const auto model = modelIn(world);
        const auto inventory = inventoryOf(twoBrands());
        const bool accepted = c.textForm ? await(model->setManualVersionText(*c.given, "acme|p", inventory))
                                         : await(model->setManualVersion("acme|p", c.given, inventory));
        EXPECT_EQ(accepted, c.accepted) << c.name;
        const auto manual = world.store->manualVersions();
        const auto stored =
            manual.contains("acme|p") ? std::optional(manual.at("acme|p").version) : std::nullopt;
        EXPECT_EQ(stored, c.stored) << c.name;
        // There was no refresh before the call, so a report exists only if the call itself made
        // one. A refused input must not refresh.
        EXPECT_EQ(model->report().has_value(), c.accepted) << c.name;
    }
}

/// Makes every write of a hand-set version fail, as a full or read-only disk would.
void refuseHandSetVersions(const std::string& databasePath) {
    // Works through a second connection to the same database file. Triggers belong to the schema
    // stored in that file, so they also bind the connection the store already has open.
    // RAISE(ABORT) makes the statement fail and undoes its changes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath.c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, &sqlite3_close);
    // A SQLite trigger names a single event, so each kind of write needs its own.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        const std::string sql = std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
                                " ON manual_versions BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        ASSERT_EQ(sqlite3_exec(database.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << event;
    }
}

TEST(UpdatesModel, AHandSetVersionTheStoreCouldNotSaveIsReportedAndChangesNothing) {
    ModelWorld world;
    const auto path = (world.folder / "library.sqlite").path();
    // A file instead of the in-memory store, because the second connection has to open the same
    // database. It is set before modelIn, which hands the pointer to the model.
    world.store = std::make_shared<Store>(path);
    world.cache(listForTwoBrands());
    const auto model = modelIn(world);
    const auto inventory = inventoryOf(twoBrands());
    // Builds a report first, so the test can show that the failed write leaves it as it was.
    await(model->refresh(inventory));
    refuseHandSetVersions(path);

    QSignalSpy report(model.get(), &UpdatesModel::reportChanged);
    // The store's failure comes back as false, the same answer as for an invalid version, and does
    // not escape as an exception.
    EXPECT_FALSE(await(model->setManualVersion("acme|p", "3.0", inventory)));
    EXPECT_EQ(report.count(), 0);
    EXPECT_EQ(model->update("acme|p")->latest->rawVersion, "2.0");
    EXPECT_TRUE(world.store->manualVersions().empty());
}

} // namespace
} // namespace td
