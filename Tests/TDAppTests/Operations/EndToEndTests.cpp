/*
 * Takes a sample tree on disk through scan, selection, planning, a journaled run, a rescan and an
 * undo, checking the disk against the journal after each run. The runner gets two movers, one that
 * refuses the system's folders and one that plays the helper, so a run without failures shows that
 * refused moves reached the second. Both runs write to the same store, from which the test reads
 * the rows that the undo plan and the history are built from. The steps depend on each other: the
 * undo needs the finished rows of the first batch.
 */
#include "SampleTreeSupport.hpp"
#include "TDApp/Operations/FileSelection.hpp"
#include "TDApp/Operations/HistoryBuilder.hpp"
#include "TDApp/Operations/OperationPlanner.hpp"
#include "TDApp/Operations/OperationRunner.hpp"
#include "TDApp/Operations/UndoPlanner.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TestPrinters.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace td {
namespace {

using ::testing::IsEmpty;
using testing::SampleTreeFolder;

/// The application without administrator rights: moves that touch the system's folders are refused.
class UserOnlyMover final : public FileMoving {
public:
    UserOnlyMover(PathPolicy policy, FileURL system)
        : local_(std::move(policy)), system_(std::move(system)) {}

    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override {
        // The trailing slash keeps a sibling whose name merely begins with the system folder's
        // name from matching.
        const std::string prefix = system_.path() + "/";
        // Either end is enough, since a rename changes both the folder it takes from and the
        // folder it puts into. The refusal comes before the local mover is called, so the disk is
        // unchanged when another mover takes over.
        if (source.path().starts_with(prefix) || destination.path().starts_with(prefix)) {
            return MoveFailure::notPermitted();
        }
        return local_.move(source, destination);
    }

private:
    LocalFileMover local_;
    FileURL system_;
};

/// The privileged helper's side: its own mover and policy, counting the moves it is asked for.
class HelperSide final : public FileMoving {
public:
    // The counter belongs to the caller and must outlive this mover. Holding it by pointer also
    // lets the const move() increment it.
    HelperSide(PathPolicy policy, std::atomic<int>& calls) : local_(std::move(policy)), calls_(&calls) {}

    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override {
        // Counted before the attempt, so a move that fails is included.
        ++*calls_;
        return local_.move(source, destination);
    }

private:
    LocalFileMover local_;
    std::atomic<int>* calls_;
};

// The set keeps the paths sorted, which std::set_difference requires of both its inputs.
std::set<std::string> itemPaths(const Inventory& inventory) {
    std::set<std::string> out;
    for (const auto& item : inventory.items()) {
        out.insert(item.url().path());
    }
    return out;
}

TEST(EndToEnd, ScanPlanRunRescanUndo) {
    const SampleTreeFolder tree(60, 11);
    // Paths with their inodes, taken before anything moves; the last checks compare the disk with
    // this.
    const auto before = tree.listing();
    const Inventory inventory = Inventory::build(tree.roots());

    // VST3 and VST files go into one batch although its origin names VST3 alone. The origin is a
    // label that the history must give back unchanged, not a filter on the files.
    std::vector<FileURL> files =
        FileSelection::filesOfFormat(PluginFormat::vst3, {BundleState::active}, inventory);
    const auto vst = FileSelection::filesOfFormat(PluginFormat::vst, {BundleState::active}, inventory);
    files.insert(files.end(), vst.begin(), vst.end());
    const OperationPlan plan =
        OperationPlanner::plan(OperationKind::moveToUnused, files,
                               BatchOrigin::storageFormat(PluginFormat::vst3), inventory, tree.trash());
    const auto dataMoves =
        std::count_if(plan.moves.begin(), plan.moves.end(), [](const auto& m) { return m.isData; });
    // The plan must hold both data and plug-in moves; otherwise the checks below could pass
    // without covering one of the kinds.
    ASSERT_GT(dataMoves, 0);
    ASSERT_GT(plan.moves.size(), static_cast<std::size_t>(dataMoves));

    auto store = std::make_shared<Store>(tree.databasePath());
    // Declared before the runner so that it is destroyed after the mover that points to it.
    std::atomic<int> helperCalls = 0;
    const OperationRunner runner(store, std::make_unique<UserOnlyMover>(tree.appPolicy(), tree.system()),
                                 std::make_unique<HelperSide>(tree.helperPolicy(), helperCalls));
    const auto moves = static_cast<std::int64_t>(plan.moves.size());
    const std::int64_t commitsBefore = store->commits();
    const BatchResult result = runner.run(plan, timestampFromSeconds(1000));
    EXPECT_THAT(result.failed, IsEmpty());
    EXPECT_EQ(result.doneCount, static_cast<int>(plan.moves.size()));
    // Ten moves, for example, must add exactly 21 commits: one for the batch, then one for the
    // intent and one for the outcome of each move.
    EXPECT_EQ(store->commits() - commitsBefore, 1 + 2 * moves) << "the batch, then two commits per move";
    EXPECT_GT(helperCalls.load(), 0);

    // The rescan finds every moved item at its final place in an Unused folder, and nothing left behind.
    const Inventory moved = Inventory::build(tree.roots());
    const auto operations = store->operations(result.batchID);
    ASSERT_EQ(operations.size(), plan.moves.size());
    for (const auto& operation : operations) {
        // This must stop the test on failure, because the final destination is dereferenced below.
        ASSERT_EQ(operation.status, OperationStatus::done) << operation.source;
        EXPECT_EQ(moved.item(FileURL(operation.source)), nullptr) << operation.source;
        const InventoryItem* item = moved.item(FileURL(*operation.finalDestination));
        ASSERT_NE(item, nullptr) << *operation.finalDestination;
        EXPECT_EQ(item->state(), BundleState::unused) << *operation.finalDestination;
    }

    const auto batches = store->batches();
    ASSERT_EQ(batches.size(), 1U);
    const auto entry = HistoryBuilder::entries(batches, {{result.batchID, operations}}).at(0);
    EXPECT_EQ(entry.origin, BatchOrigin::storageFormat(PluginFormat::vst3));
    EXPECT_TRUE(entry.canUndo());

    // Undo puts every file back where the scan found it.
    const OperationPlan undo = UndoPlanner::plan(batches[0], operations);
    ASSERT_EQ(undo.moves.size(), plan.moves.size());
    const std::int64_t commitsBeforeUndo = store->commits();
    const BatchResult undone = runner.run(undo, timestampFromSeconds(2000));
    EXPECT_THAT(undone.failed, IsEmpty());
    // The count equals that of the first run. Marking the original row as reverted in a commit of
    // its own would make it 1 + 3 * moves.
    EXPECT_EQ(store->commits() - commitsBeforeUndo, 1 + 2 * moves) << "an undo marks both rows in one commit";
    const auto after = itemPaths(Inventory::build(tree.roots()));
    const auto original = itemPaths(inventory);
    std::vector<std::string> differences;
    std::set_difference(original.begin(), original.end(), after.begin(), after.end(),
                        std::back_inserter(differences));
    EXPECT_THAT(differences, IsEmpty());
    // Beyond that, the rescan sees only the folders that the moves into Unused created, now empty.
    std::set_difference(after.begin(), after.end(), original.begin(), original.end(),
                        std::back_inserter(differences));
    for (const auto& path : differences) {
        // A path that existed at the start would mean that the first scan missed it, so the extra
        // entries must be new as well as empty.
        EXPECT_FALSE(before.contains(path)) << path;
        EXPECT_TRUE(std::filesystem::is_empty(path)) << path;
    }
    // Equal inodes show that the same files came back, not copies of them. This also covers
    // entries of the tree that the inventory does not list as items.
    for (const auto& [path, inode] : before) {
        EXPECT_EQ(testing::inodeAt(path), inode) << path;
    }

    std::map<std::string, std::vector<OperationRow>> journal;
    for (const auto& batch : store->batches()) {
        journal[batch.id] = store->operations(batch.id);
    }
    const auto history = HistoryBuilder::entries(store->batches(), journal);
    ASSERT_EQ(history.size(), 2U);
    // The newest batch comes first: the undo ran at 2000 and the move at 1000.
    EXPECT_EQ(history[0].kind, OperationKind::undo);
    EXPECT_EQ(history[0].origin, BatchOrigin::undo(result.batchID, OperationKind::moveToUnused));
    // Once every finished move has been reverted, the batch cannot be undone a second time.
    EXPECT_EQ(history[1].revertedCount, history[1].doneCount);
    EXPECT_FALSE(history[1].canUndo());
}

} // namespace
} // namespace td
