/*
 * Runs the demo scenarios by name through LaunchOptions::perform and checks what each leaves in
 * the pending batch, the history, the updates and the file tree. Most tests build a ShellSandbox,
 * start it so that there is an inventory, perform a scenario and read the model back. Where a
 * scenario must do nothing, the tree is listed beforehand and expectUntouched compares it with the
 * state afterwards. Many expected counts are worked out from the model's own inventory, so they
 * follow the sample tree; the ids and the updates per vendor are written out and depend on its
 * contents.
 */
#include "ShellSandbox.hpp"
#include "TDApp/Operations/FileSelection.hpp"
#include "TDCore/Reports/InventoryExport.hpp"
#include "TDCore/Reports/NewMacChecklist.hpp"
#include "TDPlatform/Formatting.hpp"
#include "Tandrel/Shell/DemoScenarios.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace td {
namespace {

using namespace std::chrono;
using testing::ShellSandbox;

// 12:00 UTC on 7 March 2025. A fixed instant lets the export test build the same checklist text as
// the scenario does.
const system_clock::time_point noon = sys_days{2025y / March / 7} + 12h;

// The names which the two tests for "nothing happens" go through; a scenario left out here is not
// covered by them.
const char* const scenarios[] = {
    "confirm-intel", "run-intel",   "conflict",   "run-all-vst3",       "updates",
    "trash-plugin",  "trash-brand", "installers", "installers-confirm", "export"};

/// A helper installer that is there, as on a real machine; nothing asks it anything here.
class StandingInstaller final : public HelperInstalling {
public:
    HelperStatus status() override { return HelperStatus::notInstalled(); }
    void install() override {}
    void openApprovalSettings() override {}
};

// Blocks until the scenario's coroutine has finished, so the checks that follow see its final
// state.
void perform(LibraryModel& model, const std::string& scenario) {
    QCoro::waitFor(LaunchOptions::perform(model, scenario, [] { return noon; }));
}

std::string contents(const FileURL& file) {
    // Binary mode keeps line ends as they are on disk, so the text can be compared byte for byte.
    std::ifstream stream(file.path(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool exists(const FileURL& url) {
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(url.path()));
}

// Keeps the order of model.history(), which is newest first: the conflict tests expect turnBackOn
// ahead of the earlier moveToUnused.
std::vector<OperationKind> historyKinds(const LibraryModel& model) {
    std::vector<OperationKind> kinds;
    for (const auto& entry : model.history()) {
        kinds.push_back(entry.kind);
    }
    return kinds;
}

/// Nothing of what a scenario could do has happened.
void expectUntouched(const ShellSandbox& sandbox,
                     const std::map<std::string, std::filesystem::file_type>& before,
                     const std::string& scenario) {
    const auto& model = *sandbox.model;
    EXPECT_FALSE(model.pending()) << scenario;
    EXPECT_TRUE(model.history().empty()) << scenario;
    EXPECT_FALSE(model.updates().pendingConfirmation()) << scenario;
    EXPECT_TRUE(model.updates().downloader().states().empty()) << scenario;
    // The seeded version list would be written here, so a missing file shows that no seeding took
    // place.
    EXPECT_FALSE(exists(sandbox.environment.feedCache)) << scenario;
    EXPECT_FALSE(exists(sandbox.folder / "Plugins.csv")) << scenario;
    EXPECT_FALSE(exists(sandbox.folder / "New Mac checklist.md")) << scenario;
    // The listing maps each name to its file type, so an entry that was added, removed or replaced
    // by another type makes the two differ.
    EXPECT_EQ(sandbox.listing(), before) << scenario;
}

TEST(DemoScenarios, NoneRunsOutsideTheSandbox) {
    ShellSandbox sandbox(40, true);
    // With an installer set, the environment no longer counts as a sandbox, although its files
    // still lie in the temporary folder. The model is then built again from the changed
    // environment, before the scan.
    sandbox.environment.installer = std::make_shared<StandingInstaller>();
    sandbox.model = std::make_unique<LibraryModel>(sandbox.environment);
    ASSERT_FALSE(sandbox.model->isSandbox());
    sandbox.start();
    // Listed after the start, so that nothing the start itself writes is put down to a scenario.
    const auto before = sandbox.listing();
    for (const char* scenario : scenarios) {
        perform(*sandbox.model, scenario);
        expectUntouched(sandbox, before, scenario);
    }
}

// Before the first scan only the scenarios without an inventory act, and they find nothing to do;
// after it, names that are not exactly a scenario's do nothing.
TEST(DemoScenarios, NothingWithoutAnInventoryOrUnderAnotherName) {
    // start() is held back until the first loop is done, so the scenarios meet a model without an
    // inventory.
    ShellSandbox sandbox(40, true);
    const auto before = sandbox.listing();
    for (const char* scenario : scenarios) {
        perform(*sandbox.model, scenario);
        expectUntouched(sandbox, before, scenario);
    }

    sandbox.start();
    // A fresh listing, because the one from before the scan need not match the tree any more.
    const auto scanned = sandbox.listing();
    // Near misses: another case at the start or inside, a trailing space, an empty name and an
    // unknown one.
    for (const char* scenario : {"Export", "confirm-Intel", "run-intel ", "", "demo"}) {
        perform(*sandbox.model, scenario);
        expectUntouched(sandbox, scanned, scenario);
    }
    QCoro::waitFor(LaunchOptions::perform(*sandbox.model, std::nullopt));
    expectUntouched(sandbox, scanned, "no scenario");
}

TEST(DemoScenarios, ExportWritesBothFilesBesideHomeAndSystem) {
    ShellSandbox sandbox(40);
    sandbox.start();
    // The CSV carries the sizes, so they have to be there before the export; the expected text
    // below is built from the same sizes.
    ASSERT_TRUE(sandbox.sized());
    perform(*sandbox.model, "export");

    const auto& model = *sandbox.model;
    const SizeTable sizes(model.sizes().begin(), model.sizes().end());
    const FileURL base = sandbox.folder.url();
    // Both folders stand directly under the base, which makes the two exported files their
    // neighbours.
    ASSERT_TRUE(exists(base.appending("home")));
    ASSERT_TRUE(exists(base.appending("system")));
    EXPECT_EQ(contents(base.appending("Plugins.csv")), InventoryExport::csv(*model.inventory(), sizes, true));
    // Only the clock is handed to the scenario. The checklist uses the current locale, so the
    // expected text has to ask for it too instead of naming one.
    EXPECT_EQ(contents(base.appending("New Mac checklist.md")),
              NewMacChecklist::markdown(*model.inventory(), noon, formatting::currentLocale()));
    EXPECT_FALSE(model.pending());
}

TEST(DemoScenarios, ConflictWithoutAMatchingBundleDoesNothing) {
    ShellSandbox sandbox(40);
    sandbox.start();
    // Checks the precondition first: if the sample tree held a Pro-Q 3, the scenario would have
    // something to move and the test would no longer cover the case it is named for.
    const auto bundles = sandbox.model->inventory()->scan().all();
    ASSERT_TRUE(std::none_of(bundles.begin(), bundles.end(), [](const BundleRecord& bundle) {
        return bundle.fileStem.find("Pro-Q 3") != std::string::npos;
    }));
    const auto before = sandbox.listing();
    perform(*sandbox.model, "conflict");
    expectUntouched(sandbox, before, "conflict");
    // Checked separately, as expectUntouched does not look at the last result.
    EXPECT_FALSE(sandbox.model->lastResult());
}

/// After "conflict": the Pro-Q 3 bundle went from `place` to `unused`, the Pro-Q 4 item took its
/// old name, and the move back met it.
void expectConflictMetTheProQ4(const ShellSandbox& sandbox, const FileURL& place, const FileURL& unused) {
    const auto& model = *sandbox.model;
    // Both batches are recorded, including the move back that moved nothing.
    EXPECT_EQ(historyKinds(model),
              (std::vector<OperationKind>{OperationKind::turnBackOn, OperationKind::moveToUnused}));
    ASSERT_TRUE(model.lastResult());
    EXPECT_EQ(model.lastResult()->doneCount, 0);
    // The failure names the file where it still lies, in the unused folder, not the place it was
    // meant to go to.
    EXPECT_EQ(model.lastResult()->failed,
              (std::vector<FailedMove>{{unused, MoveFailure::destinationExists()}}));
    EXPECT_TRUE(exists(unused));
    // The file name at `place` is that of the Pro-Q 3, so only the identifier inside shows that
    // the Pro-Q 4 item lies there and was not overwritten.
    EXPECT_NE(contents(place.appending("Contents/Info.plist")).find("com.fabfilter.Pro-Q.AU.4"),
              std::string::npos);
    EXPECT_FALSE(model.pending());
    EXPECT_FALSE(model.isRunning());
}

TEST(DemoScenarios, ConflictMovesBackOntoAnOccupiedName) {
    ShellSandbox sandbox(40, true);
    sandbox.start();
    perform(*sandbox.model, "conflict");
    // Here the Pro-Q 3 lies in the system's VST3 folder, and its unused folder is the one beside
    // it, not the user's.
    expectConflictMetTheProQ4(
        sandbox, sandbox.proQ3(),
        sandbox.system().appending("Library/Audio/Plug-Ins/VST3 (Unused)/FabFilter Pro-Q 3.vst3"));
}

// The generator's demo fixtures hold the Pro-Q 3 in the user's VST3 folder and the Pro-Q 4 item.
TEST(DemoScenarios, ConflictOnTheDemoFixturesMovesBackOntoAnOccupiedName) {
    ShellSandbox sandbox(SampleTreeOptions{40, 3, true});
    sandbox.start();
    perform(*sandbox.model, "conflict");
    // The same conflict, but under home: "VST3 (Unused)" is again the sibling of the folder the
    // bundle came from.
    const FileURL plugIns = sandbox.folder / "home/Library/Audio/Plug-Ins";
    expectConflictMetTheProQ4(sandbox, plugIns.appending("VST3/FabFilter Pro-Q 3.vst3"),
                              plugIns.appending("VST3 (Unused)/FabFilter Pro-Q 3.vst3"));
}

TEST(DemoScenarios, IntelScenariosPrepareAndRunTheFixOfAllIntelOnlyIssues) {
    ShellSandbox sandbox(40);
    sandbox.start();
    auto& model = *sandbox.model;
    std::size_t intelFiles = 0;
    for (const auto& issue : model.issues()) {
        // Counts files, not issues, because one issue can hold several files and the summary below
        // counts files as well. Issues of other kinds add 0.
        intelFiles += issue.kind == IssueKind::intelOnly ? issue.files.size() : 0;
    }
    ASSERT_GT(intelFiles, 0U);

    // This scenario stops at the question: the batch is pending and the history stays empty.
    perform(model, "confirm-intel");
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->summary.kind, OperationKind::moveToUnused);
    EXPECT_EQ(model.pending()->summary.origin, BatchOrigin::issueGroup(IssueKind::intelOnly));
    EXPECT_EQ(model.pending()->summary.pluginFileCount, static_cast<std::int64_t>(intelFiles));
    EXPECT_TRUE(model.history().empty());

    // The batch from "confirm-intel" is still pending at this point. One history entry and nothing
    // pending afterwards show that it was not run in addition or left behind.
    perform(model, "run-intel");
    EXPECT_FALSE(model.pending());
    ASSERT_EQ(model.history().size(), 1U);
    EXPECT_EQ(model.history().front().origin, BatchOrigin::issueGroup(IssueKind::intelOnly));
    EXPECT_TRUE(std::none_of(model.issues().begin(), model.issues().end(),
                             [](const PluginIssue& issue) { return issue.kind == IssueKind::intelOnly; }));
}

TEST(DemoScenarios, RunAllVST3MovesEveryActiveVST3ToUnused) {
    ShellSandbox sandbox(40);
    sandbox.start();
    auto& model = *sandbox.model;
    // Collected before the run to make sure there is something to move; with no active VST3 at the
    // start, the last check would hold even if the scenario did nothing.
    const auto active =
        FileSelection::filesOfFormat(PluginFormat::vst3, {BundleState::active}, *model.inventory());
    ASSERT_FALSE(active.empty());

    perform(model, "run-all-vst3");
    ASSERT_EQ(model.history().size(), 1U);
    EXPECT_EQ(model.history().front().origin, BatchOrigin::storageFormat(PluginFormat::vst3));
    EXPECT_TRUE(
        FileSelection::filesOfFormat(PluginFormat::vst3, {BundleState::active}, *model.inventory()).empty());
}

// The first product with an update after seeding is the FabFilter one; the brand takes all its files.
TEST(DemoScenarios, TrashScenariosPrepareTheFirstAvailableUpdate) {
    ShellSandbox sandbox(40, true);
    sandbox.start();
    auto& model = *sandbox.model;

    perform(model, "trash-plugin");
    ASSERT_TRUE(model.updates().report());
    const auto available = model.updates().report()->available();
    ASSERT_FALSE(available.empty());
    const ProductUpdate& first = available.front();
    EXPECT_EQ(first.vendorKey, "fabfilter");
    // All three states are named, so files that are already unused or disabled count as part of
    // the product and of the brand.
    const BundleStateSet every{BundleState::active, BundleState::unused, BundleState::legacyDisabled};
    ASSERT_TRUE(model.pending());
    EXPECT_EQ(model.pending()->summary.kind, OperationKind::moveToTrash);
    EXPECT_EQ(model.pending()->summary.origin, BatchOrigin::selection());
    EXPECT_EQ(model.pending()->summary.pluginFileCount,
              static_cast<std::int64_t>(
                  FileSelection::filesOfProducts({first.productID}, std::nullopt, every, *model.inventory())
                      .files.size()));

    // Performed while the plug-in's batch is still pending; the brand's batch takes its place, as
    // the changed origin shows.
    perform(model, "trash-brand");
    ASSERT_TRUE(model.pending());
    // The origin carries the brand's display name, whereas the files below are looked up by the
    // vendor key.
    EXPECT_EQ(model.pending()->summary.origin, BatchOrigin::brand("FabFilter"));
    const auto brandFiles =
        FileSelection::filesOfBrands({"fabfilter"}, std::nullopt, every, *model.inventory());
    EXPECT_EQ(model.pending()->summary.pluginFileCount, static_cast<std::int64_t>(brandFiles.size()));
    EXPECT_GT(brandFiles.size(), 1U);
    EXPECT_TRUE(model.history().empty());
}

// Seeding finds the FabFilter product and the canned applications; the confirmation lists the
// products' installers first, then the applications'.
TEST(DemoScenarios, InstallersConfirmAsksForEveryOfferedInstaller) {
    ShellSandbox sandbox(40, true);
    sandbox.start();
    auto& model = *sandbox.model;
    perform(model, "installers-confirm");

    // An assertion rather than an expectation, since the loop dereferences the optional.
    ASSERT_TRUE(model.updates().pendingConfirmation());
    std::vector<std::string> ids;
    for (const auto& request : *model.updates().pendingConfirmation()) {
        ids.push_back(request.id);
    }
    // A product's id is its vendor key and product key joined by "|"; an application has "app" in
    // place of the vendor. The comparison includes the order.
    EXPECT_EQ(ids, (std::vector<std::string>{"fabfilter|fabfilterproq3", "fabfilter|fabfilterproq4",
                                             "app|reaper"}));
    // Asking for confirmation must not start a download.
    EXPECT_TRUE(model.updates().downloader().states().empty());
}

// On the demo fixtures the seeded list offers updates for the products of every vendor of its
// plan, as many as the plan gives each (fewer where the vendor has fewer products with versions).
TEST(DemoScenarios, UpdatesOnTheDemoFixturesOfferUpdatesOfThePlanVendors) {
    ShellSandbox sandbox(SampleTreeOptions{40, 3, true});
    sandbox.start();
    perform(*sandbox.model, "updates");

    ASSERT_TRUE(sandbox.model->updates().report());
    std::map<std::string, std::size_t> updatesByVendor;
    for (const auto& row : sandbox.model->updates().report()->available()) {
        // A vendor seen for the first time starts at 0, so the map ends up with the number of
        // offered products per vendor.
        ++updatesByVendor[row.vendorKey];
    }
    // The whole map is compared, so an update for a vendor outside the plan fails the test as
    // well. The plan comes to 1 + 2 + 1 + 6 + 2 = 12 offers.
    EXPECT_EQ(updatesByVendor, (std::map<std::string, std::size_t>{{"aom-factory", 1},
                                                                   {"fabfilter", 2},
                                                                   {"oeksound", 1},
                                                                   {"plugin-alliance", 6},
                                                                   {"valhalladsp", 2}}));
}

// Without a version list (the seed cannot write it) the report offers no installer: the scenario
// starts an empty list of downloads, and nothing is queued.
TEST(DemoScenarios, InstallersWithNothingOfferedQueueNothing) {
    ShellSandbox sandbox(40, true);
    // A directory now occupies the path of the version list, so no file can be written under that
    // name. It has to be there before the scenario seeds.
    std::filesystem::create_directories(sandbox.environment.feedCache.path());
    sandbox.start();
    auto& model = *sandbox.model;
    perform(model, "installers");

    // There is still a report; it is the lists in it that are empty.
    ASSERT_TRUE(model.updates().report());
    EXPECT_TRUE(model.updates().report()->available().empty());
    EXPECT_TRUE(model.updates().report()->availableApps().empty());
    EXPECT_FALSE(model.updates().offersAnyInstaller());
    model.updates().downloader().idle();
    EXPECT_TRUE(model.updates().downloader().states().empty());
    EXPECT_TRUE(model.updates().downloads().empty());
}

} // namespace
} // namespace td
