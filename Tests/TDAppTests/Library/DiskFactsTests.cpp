// The facts the pages read from the disk follow the models, are read off the main thread, and
// reading them gives the last results without touching the disk.
#include "../Installers/ScriptedTransfers.hpp"
#include "../Updates/ReportFixtures.hpp"
#include "../Updates/UpdatesModelHarness.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <QSignalSpy>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace td {
namespace {

using namespace fixtures;
using testing::await;
using testing::Gate;
using testing::runUntil;
using testing::TemporaryFolder;

/// Finds the bundles the test installed; counts its calls and holds them at a gate once one is set.
class TableLocator final : public AppLocator {
public:
    // Replaces the whole list kept for the ID with this one bundle. The lock is needed because a
    // read on another thread may be looking into the table at the same moment.
    void install(const std::string& bundleID, const FileURL& bundle) {
        const std::lock_guard lock(mutex_);
        table_[bundleID] = {bundle};
    }
    // Passing nullptr ends the holding for later calls only. A call that has already loaded the
    // pointer still waits at the old gate, so that gate has to outlive the read.
    void holdAt(Gate* gate) { gate_ = gate; }
    int calls() const { return calls_; }

    std::vector<FileURL> urls(const std::string& bundleID) const override {
        // Counted before the gate, so a read that is being held already shows in `calls`.
        ++calls_;
        if (Gate* gate = gate_) {
            gate->pass();
        }
        // Locked only after the gate has been passed: a held read that owned the mutex would block
        // `install` on the test's thread.
        const std::lock_guard lock(mutex_);
        const auto found = table_.find(bundleID);
        return found == table_.end() ? std::vector<FileURL>{} : found->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<FileURL>> table_;
    std::atomic<Gate*> gate_ = nullptr;
    mutable std::atomic<int> calls_ = 0;
};

/// Writable everywhere but the folders the test names; counts its calls.
struct FakeWritability {
    struct State {
        std::mutex mutex;
        std::set<std::string> readOnly;
        std::atomic<int> calls = 0;
    };
    DiskFacts::WritableTest test() const {
        // The function owns a share of the state, not a pointer to this object, so a read still
        // running on another thread keeps the counter and the set alive.
        return [state = state](const FileURL& folder) {
            ++state->calls;
            const std::lock_guard lock(state->mutex);
            // Folders are compared by their exact path text, so the test has to name a folder just
            // as the inventory's root gives its parent.
            return !state->readOnly.contains(folder.path());
        };
    }
    // Const because it changes only the shared state. The new set counts from the next read on;
    // results already given stay as they are.
    void setReadOnly(std::set<std::string> folders) const {
        const std::lock_guard lock(state->mutex);
        state->readOnly = std::move(folders);
    }
    std::shared_ptr<State> state = std::make_shared<State>();
};

/// A sandbox whose scan gives the test's catalog, with the fakes above and a free-space reader
/// that counts its calls and holds them at the gates the test hands it.
struct FactsWorld {
    // `folder` is declared before `environment`, so it exists when the sandbox is made from its
    // URL. The fakes have default initializers and are therefore ready when this body hands them
    // over.
    FactsWorld() : environment(AppEnvironment::sandbox(folder.url())) {
        environment.appLocator = locator;
        environment.freeSpace = [space = space](const FileURL&) -> std::optional<std::int64_t> {
            ++space->calls;
            Gate* gate = nullptr;
            {
                // The lock covers only the taking of a gate and is released before the wait below.
                // If it were kept, a second read could not reach its own gate while the first one
                // is held.
                const std::lock_guard lock(space->mutex);
                if (!space->gates.empty()) {
                    gate = space->gates.front();
                    space->gates.pop_front();
                }
            }
            if (gate) {
                gate->pass();
            }
            // A fixed amount, so that a test can build the confirmation it expects from the same
            // number.
            return 5000;
        };
    }
    // The model sees the new catalog only at its next scan, since the scanner copies the catalog
    // when it runs.
    void setCatalog(Catalog next) const {
        const std::lock_guard lock(shared->mutex);
        shared->catalog = std::move(next);
    }
    LibraryModel::Scanner scanner() const {
        // Captures the shared state by value, so a scan does not depend on this object. The scan
        // result stays empty: the inventory's brands come from the test's catalog alone.
        return [shared = shared](std::vector<PluginRoot> roots) {
            const std::lock_guard lock(shared->mutex);
            return Inventory(std::move(roots), ScanResult{}, shared->catalog, {});
        };
    }
    /// A cached version list signed with the sandbox's key.
    void cache(const Feed& feed) const {
        folder.writeFile("feed.json",
                         std::string(textOf(FeedSigning::seal(feed, UpdatesDemo::privateKey()))));
    }
    // The first read to come takes the front gate, the next one the second. Once the queue is
    // empty, reads pass without waiting.
    void holdNextReadsAt(std::deque<Gate*> gates) const {
        const std::lock_guard lock(space->mutex);
        space->gates = std::move(gates);
    }
    /// The calls that read the disk so far: locator, writability, free space.
    std::vector<int> diskCalls() const { return {locator->calls(), writability.state->calls, space->calls}; }

    struct Shared {
        std::mutex mutex;
        Catalog catalog;
    };
    struct Space {
        std::atomic<int> calls = 0;
        std::mutex mutex;
        /// Each read of the free space holds at the next of these, while there is one.
        std::deque<Gate*> gates;
    };
    TemporaryFolder folder;
    AppEnvironment environment;
    std::shared_ptr<TableLocator> locator = std::make_shared<TableLocator>();
    std::shared_ptr<Space> space = std::make_shared<Space>();
    FakeWritability writability;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

// Gives each vendor one brand with a single product, in the order of the names, which is enough
// for the lookup of a vendor's manager.
Catalog catalogOf(const std::vector<std::string>& vendors) {
    Catalog catalog;
    for (const auto& vendor : vendors) {
        catalog.brands.push_back(brand(vendor, {product(vendor, "p", "1.0")}));
    }
    return catalog;
}

// The name decides the rest: "A" gives the ID "acme|A" and the file name "A.dmg". Two calls with
// one name build the same request, so a test can rebuild what it asked for.
DownloadRequest request(const std::string& name) {
    return DownloadRequest{.id = "acme|" + name,
                           .name = name,
                           .installer = FeedInstaller{url("https://dl.acme.example/" + name + ".dmg"),
                                                      name + ".dmg", 1000, std::nullopt},
                           .vendorKey = "acme",
                           .domains = {},
                           .installerDomains = {}};
}

// No confirmation gives an empty list, so a cleared confirmation appears as {} in a recorded
// sequence.
std::vector<std::string> namesOf(const DiskFacts::OptionalConfirmation& confirmation) {
    std::vector<std::string> names;
    for (const auto& file : confirmation ? confirmation->files : std::vector<InstallerConfirmation::File>{}) {
        names.push_back(file.name);
    }
    return names;
}

// The parent of each plug-in folder, in the roots' order, with its writability; a change shows after
// the next scan, an unchanged result notifies nobody.
TEST(DiskFacts, RootParentsFollowTheInventory) {
    FactsWorld world;
    const auto system = world.folder / "system/Library/Audio/Plug-Ins";
    world.writability.setReadOnly({system.path()});
    LibraryModel model(world.environment, world.scanner());
    DiskFacts facts(model, world.writability.test());
    QSignalSpy changes(&facts, &DiskFacts::rootParentsChanged);
    await(facts.refresh());

    // Asserted, not just expected, because the loop below indexes the environment's roots with the
    // same index.
    ASSERT_EQ(facts.rootParents().size(), world.environment.roots.size());
    for (std::size_t index = 0; index < facts.rootParents().size(); ++index) {
        const auto& access = facts.rootParents()[index];
        EXPECT_EQ(access.folder, world.environment.roots[index].url.parent()) << index;
        EXPECT_EQ(access.writable, access.folder != system) << access.folder.path();
    }
    EXPECT_TRUE(facts.someRootParentIsReadOnly());
    EXPECT_EQ(changes.count(), 1);

    // Changing the fake tells nobody. The rescan causes the new read, and that read may end after
    // the rescan does, hence the wait for the result.
    world.writability.setReadOnly({});
    await(model.rescan());
    ASSERT_TRUE(runUntil([&] { return !facts.someRootParentIsReadOnly(); }));
    EXPECT_EQ(changes.count(), 2);

    await(model.rescan());
    // Waits for a complete read. Without it the unchanged count could simply mean that the read
    // had not ended yet.
    await(facts.refresh());
    EXPECT_EQ(changes.count(), 2) << "an equal result does not notify";
}

// A vendor's manager is the version list's when it names one, else the built-in directory's, and
// counts only when installed.
TEST(DiskFacts, InstalledManagersFollowTheInventoryAndTheReport) {
    FactsWorld world;
    const auto nativeAccess = world.folder / "Applications/Native Access.app";
    const auto hub = world.folder / "Applications/FabFilter Hub.app";
    // Both apps are installed from the start, but before a version list names it the hub is not
    // reported: being installed is not enough, the vendor must also have a known manager.
    world.locator->install("com.native-instruments.nativeaccess2", nativeAccess);
    world.locator->install("com.fabfilter.hub", hub);
    world.setCatalog(catalogOf({"nativeinstruments", "uaudio", "fabfilter"}));
    LibraryModel model(world.environment, world.scanner());
    DiskFacts facts(model, world.writability.test());
    QSignalSpy changes(&facts, &DiskFacts::installedManagersChanged);

    await(model.rescan());
    await(facts.refresh());
    EXPECT_EQ(facts.installedManagers(),
              (DiskFacts::Managers{{"nativeinstruments", {"Native Access", nativeAccess}}}));
    EXPECT_FALSE(facts.installedManager("uaudio")) << "UA Connect is not installed";
    EXPECT_EQ(changes.count(), 1);

    Feed feed = emptyFeed();
    feed.vendors["fabfilter"] = vendor("fabfilter.example");
    feed.vendors["fabfilter"].manager = FeedManager{"FabFilter Hub", "com.fabfilter.hub"};
    feed.vendors["nativeinstruments"] = vendor("native-instruments.example");
    // The list now names a bundle ID that is not installed. The older app still is, yet the vendor
    // drops out of the result, because the list's entry replaces the built-in one and is not added
    // to it.
    feed.vendors["nativeinstruments"].manager = FeedManager{"Native Access 3", "com.native-instruments.na3"};
    world.cache(feed);
    // No rescan happens here, so the change that follows can only come from the new report.
    await(model.updates().refresh(model.inventory()));
    ASSERT_TRUE(runUntil([&] { return facts.installedManager("fabfilter").has_value(); }));
    EXPECT_EQ(facts.installedManagers(), (DiskFacts::Managers{{"fabfilter", {"FabFilter Hub", hub}}}));
    // One vendor leaves and another one enters, but both arrive in one result and so give one
    // signal.
    EXPECT_EQ(changes.count(), 2);
}

// While a read is held, the pages read the last results at once, and reading asks the disk nothing.
TEST(DiskFacts, ReadingGivesTheLastResultsWithoutTouchingTheDisk) {
    // Declared first and so destroyed last, after the model and the facts whose reads wait at it.
    Gate gate;
    FactsWorld world;
    const auto nativeAccess = world.folder / "Applications/Native Access.app";
    world.locator->install("com.native-instruments.nativeaccess2", nativeAccess);
    world.setCatalog(catalogOf({"nativeinstruments"}));
    LibraryModel model(world.environment, world.scanner());
    DiskFacts facts(model, world.writability.test());
    await(model.rescan());
    await(facts.refresh());
    const auto known = facts.installedManagers();
    ASSERT_EQ(known.size(), 1U);

    // Set only after the first refresh, so that the reads giving `known` pass freely, and before
    // the rescan whose reads are to be held.
    world.locator->holdAt(&gate);
    world.locator->install("com.uaudio.ua-connect", world.folder / "Applications/UA Connect.app");
    world.setCatalog(catalogOf({"nativeinstruments", "uaudio"}));
    await(model.rescan());
    // Both reads must have reached the gate before the counters are noted. One that came later
    // would raise the locator's count during the loop and fail the comparison.
    ASSERT_TRUE(gate.awaitArrivals(2)) << "the reads for the new inventory and for the new report";

    const auto calls = world.diskCalls();
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(facts.installedManagers(), known);
        EXPECT_TRUE(facts.installedManager("nativeinstruments"));
        EXPECT_FALSE(facts.installedManager("uaudio"));
        EXPECT_FALSE(facts.someRootParentIsReadOnly());
        EXPECT_EQ(facts.rootParents().size(), world.environment.roots.size());
        EXPECT_FALSE(facts.confirmation());
    }
    EXPECT_EQ(world.diskCalls(), calls);

    // Opening releases the reads that are held; taking the gate away lets later ones go past it.
    gate.open();
    world.locator->holdAt(nullptr);
    EXPECT_TRUE(runUntil([&] { return facts.installedManager("uaudio").has_value(); }));
}

// The confirmation follows the pending requests; the files of replaced requests never show, and a
// read that a newer one overtook is dropped when it ends.
TEST(DiskFacts, ConfirmationFollowsThePendingRequests) {
    Gate forC;
    Gate forD;
    FactsWorld world;
    LibraryModel model(world.environment, world.scanner());
    DiskFacts facts(model, world.writability.test());
    std::vector<std::vector<std::string>> shown;
    // Notes the names at the moment of each signal, so the end of the test can check the order of
    // the states and not just the last one.
    QObject::connect(&facts, &DiskFacts::confirmationChanged,
                     [&] { shown.push_back(namesOf(facts.confirmation())); });
    auto& updates = model.updates();
    EXPECT_FALSE(facts.confirmation());

    updates.askToDownload({request("A"), request("B")});
    ASSERT_TRUE(runUntil([&] { return facts.confirmation().has_value(); }));
    // 5000 is what the sandbox's free-space reader gives.
    EXPECT_EQ(*facts.confirmation(), InstallerConfirmation::of({request("A"), request("B")},
                                                               world.environment.downloadsFolder, 5000));

    world.holdNextReadsAt({&forC, &forD});
    updates.askToDownload({request("C")});
    EXPECT_FALSE(facts.confirmation()) << "cleared at once";
    updates.askToDownload({request("D")});
    // With both reads held at once, the test can let the newer one end before the older one.
    ASSERT_TRUE(forC.awaitArrivals());
    ASSERT_TRUE(forD.awaitArrivals());
    forD.open();
    ASSERT_TRUE(runUntil([&] { return facts.confirmation().has_value(); }));
    forC.open();
    // The late read first has to end on its thread, then its result has to be delivered by the
    // event loop. Without both steps the check below could pass before the overtaken result had
    // its chance to show.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20'000));
    testing::drainEvents();
    EXPECT_EQ(namesOf(facts.confirmation()), std::vector<std::string>{"D"});

    const auto calls = world.diskCalls();
    updates.setPendingConfirmation(std::nullopt);
    EXPECT_FALSE(facts.confirmation()) << "cleared at once";
    EXPECT_EQ(world.diskCalls(), calls);
    // The first request shows A and B, asking for C clears them, asking for D finds nothing to
    // clear and gives no signal, then D shows and is cleared at the end.
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"A", "B"}, {}, {"D"}, {}}));
}

} // namespace
} // namespace td
