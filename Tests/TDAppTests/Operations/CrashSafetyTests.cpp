// A real plan run in a child process that is killed with SIGKILL right after each of its steps in
// turn (every journal write and every rename); the parent then settles the journal as the next
// start would and checks that nothing was lost, duplicated or misrecorded, and that an undo of the
// settled batch puts every file back.

#include "SampleTreeSupport.hpp"
#include "Support/ChildProcess.hpp"
#include "TDApp/Operations/JournalRecovery.hpp"
#include "TDApp/Operations/OperationPlanner.hpp"
#include "TDApp/Operations/OperationRunner.hpp"
#include "TDApp/Operations/StoreJournal.hpp"
#include "TDApp/Operations/UndoPlanner.hpp"
#include "TDAppTests/SingleThreaded.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TestPrinters.hpp"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace td {
namespace {

using testing::inodeAt;
using ::testing::IsEmpty;
using testing::itemExists;
using testing::SampleTreeFolder;

/// Counts the steps of a run and kills the process right after step `killAfter`.
class KillSwitch {
public:
    explicit KillSwitch(int killAfter) : killAfter_(killAfter) {}
    void step() {
        if (++steps_ == killAfter_) {
            std::raise(SIGKILL);
        }
    }

private:
    int killAfter_;
    int steps_ = 0;
};

/// The store's journal with a step after every write that has been committed.
class KillingJournal final : public OperationJournal {
public:
    KillingJournal(std::shared_ptr<Store> store, KillSwitch& kill) : inner_(std::move(store)), kill_(&kill) {}

    std::string beginBatch(const std::string& kind, const std::string& origin, Timestamp at) override {
        auto id = inner_.beginBatch(kind, origin, at);
        kill_->step();
        return id;
    }
    std::int64_t recordIntent(const std::string& batch, std::int64_t seq, const std::string& source,
                              const std::string& destination, bool isData, std::optional<std::int64_t> bytes,
                              std::optional<std::int64_t> reverts) override {
        const auto id = inner_.recordIntent(batch, seq, source, destination, isData, bytes, reverts);
        kill_->step();
        return id;
    }
    void retarget(std::int64_t id, const std::string& destination) override {
        inner_.retarget(id, destination);
        kill_->step();
    }
    void markDone(std::int64_t id, const std::string& finalDestination,
                  std::optional<std::int64_t> reverting) override {
        inner_.markDone(id, finalDestination, reverting);
        kill_->step();
    }
    void markFailed(std::int64_t id, const std::string& code,
                    const std::optional<std::string>& detail) override {
        inner_.markFailed(id, code, detail);
        kill_->step();
    }
    void markReverted(std::int64_t id, std::int64_t by) override {
        inner_.markReverted(id, by);
        kill_->step();
    }
    std::vector<OperationRow> operations(const std::string& batch) override {
        return inner_.operations(batch);
    }
    std::vector<OperationRow> operations(OperationStatus status) override {
        return inner_.operations(status);
    }

private:
    StoreJournal inner_;
    KillSwitch* kill_;
};

/// The local mover with a step after every rename it attempts.
class KillingMover final : public FileMoving {
public:
    KillingMover(PathPolicy policy, KillSwitch& kill) : inner_(std::move(policy)), kill_(&kill) {}

    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override {
        auto failure = inner_.move(source, destination);
        kill_->step();
        return failure;
    }

private:
    LocalFileMover inner_;
    KillSwitch* kill_;
};

/// A small plan on a fresh sample tree: plug-ins, some with data that moves with them, and a
/// dangling link chosen by hand as data. One plug-in's Unused name is taken by a dangling link,
/// which the runner's existence test does not see, so all three attempts meet it and the move
/// fails; another's is taken by a folder that the test misses once, as if it appeared just after
/// the runner looked, so the rename meets it and the runner renumbers.
struct CrashScene {
    SampleTreeFolder tree{24, 5};
    OperationPlan plan;
    FileURL raced;
    std::map<std::string, std::uint64_t> before;

    CrashScene() {
        const FileURL link = tree.home().appending("Library/Audio/Plug-Ins/VST3/Sketches");
        std::filesystem::create_directories(link.parent().path());
        std::filesystem::create_symlink("/nowhere/Sketches", link.path());
        const Inventory inventory = Inventory::build(tree.roots());
        std::vector<FileURL> withData;
        std::vector<FileURL> alone;
        for (const auto& record : inventory.scan().plugins) {
            auto& group = inventory.dataItems(record).empty() ? alone : withData;
            if (group.size() < 3) {
                group.push_back(record.url);
            }
        }
        std::vector<FileURL> files = withData;
        files.insert(files.end(), alone.begin(), alone.end());
        files.push_back(link);
        plan = OperationPlanner::plan(OperationKind::moveToUnused, files, BatchOrigin::selection(), inventory,
                                      tree.trash());
        const auto destinationOf = [&](const FileURL& source) {
            for (const auto& move : plan.moves) {
                if (move.source == source) {
                    return move.destination;
                }
            }
            throw std::logic_error("not planned: " + source.path());
        };
        const FileURL linked = destinationOf(alone.at(0));
        std::filesystem::create_directories(linked.parent().path());
        std::filesystem::create_symlink("nowhere", linked.path());
        raced = destinationOf(alone.at(1));
        std::filesystem::create_directories(raced.path());
        before = tree.listing();
    }

    /// The file system's existence test, but blind to the raced name the first time it is asked.
    OperationRunner::ExistenceTest existence() const {
        return [this, asked = std::make_shared<bool>(false)](const FileURL& url) {
            if (url == raced && !*asked) {
                *asked = true;
                return false;
            }
            return OperationRunner::fileSystemExists()(url);
        };
    }

    /// Runs the plan in a child killed after step `killAfter`; false when the run ended first.
    bool runKilledAfter(int killAfter) const {
        const pid_t child = testing::forkSingleThreaded();
        if (child == 0) {
            KillSwitch kill(killAfter);
            const OperationRunner runner(
                std::make_shared<KillingJournal>(std::make_shared<Store>(tree.databasePath()), kill),
                std::make_unique<KillingMover>(tree.appPolicy(), kill), nullptr, existence());
            runner.run(plan, timestampFromSeconds(10));
            ::_exit(0);
        }
        if (child < 0) {
            ADD_FAILURE() << "step " << killAfter << ": no child, " << testing::threadCount()
                          << " threads run";
            return false;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return false;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << killAfter;
        return true;
    }

    /// Every entry of the tree at the start is still there exactly once with the same identity,
    /// at its place after the `moved` items (source to final destination) moved; the only new
    /// entries are the folders that the moves made.
    void expectEveryItemOnce(const std::map<std::string, std::string>& moved,
                             const std::string& label) const {
        const auto now = tree.listing();
        std::map<std::uint64_t, int> seen;
        for (const auto& [path, inode] : now) {
            ++seen[inode];
        }
        for (const auto& [path, inode] : before) {
            std::string place = path;
            for (const auto& [from, to] : moved) {
                if (path == from || path.starts_with(from + "/")) {
                    place = to + path.substr(from.size());
                }
            }
            EXPECT_EQ(inodeAt(place), inode) << label << ": " << path << " expected at " << place;
            EXPECT_EQ(seen[inode], 1) << label << ": " << path;
        }
        std::set<std::uint64_t> original;
        for (const auto& [path, inode] : before) {
            original.insert(inode);
        }
        for (const auto& [path, inode] : now) {
            if (!original.contains(inode)) {
                EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(path)))
                    << label << ": new entry " << path;
            }
        }
    }
};

TEST(CrashSafety, EveryKillPointRecoversAndUndoes) {
    ASSERT_TRUE(testing::singleThreaded());
    int killPoints = 0;
    for (int step = 1;; ++step) {
        const CrashScene scene;
        ASSERT_GE(scene.plan.moves.size(), 5U);
        ASSERT_LE(scene.plan.moves.size(), 10U);
        if (!scene.runKilledAfter(step)) {
            break;
        }
        ++killPoints;
        const std::string label = "killed after step " + std::to_string(step);

        auto store = std::make_shared<Store>(scene.tree.databasePath());
        JournalRecovery::reconcile(store);
        ASSERT_THAT(store->operations(OperationStatus::intent), IsEmpty()) << label;

        // The journal's final states match the disk.
        const auto batches = store->batches();
        ASSERT_EQ(batches.size(), 1U) << label;
        const auto operations = store->operations(batches[0].id);
        std::map<std::string, std::string> moved;
        for (const auto& operation : operations) {
            if (operation.status == OperationStatus::done) {
                ASSERT_TRUE(operation.finalDestination) << label;
                EXPECT_FALSE(itemExists(FileURL(operation.source))) << label << ": " << operation.source;
                moved[operation.source] = *operation.finalDestination;
            } else {
                EXPECT_EQ(operation.status, OperationStatus::failed) << label;
            }
        }
        scene.expectEveryItemOnce(moved, label);

        // Undo of the settled batch puts every file back.
        const OperationRunner runner(store, std::make_unique<LocalFileMover>(scene.tree.appPolicy()),
                                     nullptr);
        const BatchResult undone =
            runner.run(UndoPlanner::plan(batches[0], operations), timestampFromSeconds(20));
        EXPECT_THAT(undone.failed, IsEmpty()) << label;
        EXPECT_EQ(undone.doneCount, static_cast<int>(moved.size())) << label;
        scene.expectEveryItemOnce({}, label + ", undone");
    }
    // One batch write, then per move its intent, its renames, its renumbering and its outcome.
    EXPECT_GE(killPoints, 1 + 3 * 5 + 2);
    ::testing::Test::RecordProperty("killPoints", killPoints);
    const CrashScene scene;
    const auto data = std::count_if(scene.plan.moves.begin(), scene.plan.moves.end(),
                                    [](const PlannedMove& move) { return move.isData; });
    std::cout << "[          ] kill points covered: " << killPoints << " (" << scene.plan.moves.size()
              << " moves, " << data << " of data files)\n";
}

} // namespace
} // namespace td
