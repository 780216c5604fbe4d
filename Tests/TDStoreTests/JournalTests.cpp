/*
 * Exercises the operation journal of Store against a real SQLite file: batches are begun,
 * operations are recorded as intents, and these are then marked done, failed or reverted, or given
 * a new target. The fixture builds its own store for each test and injects a counting clock, so an
 * expected updatedAt follows from how many journal writes came before it. Results are read back
 * through the store, or through a second Database on the same path where the stored form or
 * another connection's view matters. Batch times are passed in by the tests and use up no clock
 * readings.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDStore/Store.hpp"
#include "TDStore/StoreError.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace td {
namespace {

// A store on a real file whose clock ticks one second per reading, starting at 1000.
class JournalTest : public ::testing::Test {
protected:
    // The lambda holds its own copy of the shared pointer, so the counter lives as long as the
    // store's clock function. fetch_add returns the value before the increment, so the first
    // reading is 1000 and the next 1001. The counter is atomic because the concurrency test lets
    // several threads reach the clock.
    JournalTest()
        : store(path,
                [ticks = ticks] { return timestampFromSeconds(static_cast<double>(ticks->fetch_add(1))); }) {}

    // Records an operation whose paths follow from its number: seq 2 goes from /src/2 to /dst/2.
    // It is not data and has no size, so tests that need those fields call recordIntent directly.
    std::int64_t intent(const std::string& batch, std::int64_t seq,
                        std::optional<std::int64_t> reverts = {}) {
        return store.recordIntent(batch, seq, "/src/" + std::to_string(seq), "/dst/" + std::to_string(seq),
                                  false, std::nullopt, reverts);
    }

    // Finds an operation by searching the batches in turn, reading afresh on each call, so a row
    // fetched before a change has to be fetched again to see it.
    OperationRow only(std::int64_t id) {
        for (const auto& batch : store.batches()) {
            for (auto& operation : store.operations(batch.id)) {
                if (operation.id == id) {
                    return operation;
                }
            }
        }
        // ADD_FAILURE marks the test as failed without leaving the function, so a default row is
        // returned and the caller's own checks still run on it. FAIL cannot be used here, as it
        // returns without a value.
        ADD_FAILURE() << "no operation " << id;
        return {};
    }

    // The order of these members matters: they are initialised from top to bottom, so path and
    // ticks exist before the store that is built from them, and the store is destroyed first.
    testing::TemporaryFolder temporary;
    const std::string path = (temporary / "library.sqlite").path();
    // The batch times in this fixture's tests are 50 at most, so a row stamped with a batch time
    // in place of the clock would stand out.
    const std::shared_ptr<std::atomic<std::int64_t>> ticks =
        std::make_shared<std::atomic<std::int64_t>>(1000);
    Store store;
};

// The batch begun last has the earliest time and is listed last, so time decides before insertion
// does. The two batches at time 50 show the tie rule: the one begun later comes first.
TEST_F(JournalTest, BatchesGetUpperCaseUUIDsAndListNewestFirst) {
    const auto first = store.beginBatch("moveToUnused", R"({"selection":{}})", timestampFromSeconds(50));
    const auto second = store.beginBatch("undo", "{}", timestampFromSeconds(50));
    const auto oldest = store.beginBatch("moveToTrash", "{}", timestampFromSeconds(10));
    // regex_match must cover the whole string, so lower-case digits or surrounding braces would
    // fail.
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(first, uuid)) << first;
    EXPECT_NE(first, second);
    const auto batches = store.batches();
    ASSERT_EQ(batches.size(), 3U);
    EXPECT_EQ(batches[0], (BatchRow{second, timestampFromSeconds(50), "undo", "{}"}));
    EXPECT_EQ(batches[1], (BatchRow{first, timestampFromSeconds(50), "moveToUnused", R"({"selection":{}})"}));
    EXPECT_EQ(batches[2].id, oldest);
}

TEST_F(JournalTest, IntentRowHoldsWhatWasRecordedAndIsOnDiskAtOnce) {
    const auto batch = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    const auto id = store.recordIntent(batch, 3, "/a/Synth.vst3", "/b/Synth.vst3", true, 4096, std::nullopt);
    // Comparing the entire row also covers the fields that must still be empty. updatedAt is 1000,
    // the first clock reading, because beginBatch was given its time as an argument.
    const OperationRow expected{.id = id,
                                .batchID = batch,
                                .seq = 3,
                                .source = "/a/Synth.vst3",
                                .destination = "/b/Synth.vst3",
                                .finalDestination = std::nullopt,
                                .status = OperationStatus::intent,
                                .failureCode = std::nullopt,
                                .failureDetail = std::nullopt,
                                .isData = true,
                                .bytes = 4096,
                                .reverts = std::nullopt,
                                .revertedBy = std::nullopt,
                                .updatedAt = timestampFromSeconds(1000)};
    EXPECT_EQ(store.operations(batch), std::vector<OperationRow>{expected});
    // Another connection sees the row as soon as the call returns: nothing waits in a transaction.
    Database other(path);
    // Reads the raw columns, which pins the stored form as well: the status is the text 'intent'
    // and the flag is the integer 1.
    const auto rows =
        other.query("SELECT status, is_data FROM operations WHERE id = ?", {SQLValue::integer(id)});
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].requiredText("status"), "intent");
    EXPECT_EQ(rows[0].values.at("is_data"), SQLValue::integer(1));
}

// The numbers are recorded as 2, 1, 1 and come back as 1, 1, 2, with the equal ones in the order
// of their insertion. A number may therefore repeat within a batch.
TEST_F(JournalTest, OperationsOfABatchComeInPlanThenInsertionOrder) {
    const auto batch = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    const auto other = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(2));
    const auto late = intent(batch, 2);
    const auto first = intent(batch, 1);
    const auto again = intent(batch, 1);
    // With number 0 this row would come first in the list if operations of other batches were let
    // through.
    intent(other, 0);
    std::vector<std::int64_t> ids;
    for (const auto& operation : store.operations(batch)) {
        ids.push_back(operation.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{first, again, late}));
}

// Each write takes one clock reading and reads take none: intent 1000, failed 1001, retarget 1002,
// failed 1003, done 1004. A further journal write placed between these steps shifts every later
// expected time.
TEST_F(JournalTest, EveryTransitionStampsTheStoresClock) {
    const auto batch = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    const auto id = intent(batch, 0);

    store.markFailed(id, "destinationExists", std::nullopt);
    auto row = only(id);
    EXPECT_EQ(row.status, OperationStatus::failed);
    EXPECT_EQ(row.failureCode, "destinationExists");
    EXPECT_EQ(row.failureDetail, std::nullopt);
    EXPECT_EQ(row.destination, "/dst/0");
    EXPECT_EQ(row.updatedAt, timestampFromSeconds(1001));

    // Giving a failed operation a new destination turns it back into an intent and clears its
    // failure, so it can be attempted again.
    store.retarget(id, "/dst/0 (2)");
    row = only(id);
    EXPECT_EQ(row.status, OperationStatus::intent);
    EXPECT_EQ(row.destination, "/dst/0 (2)");
    EXPECT_EQ(row.failureCode, std::nullopt);
    EXPECT_EQ(row.updatedAt, timestampFromSeconds(1002));

    // This write takes reading 1003, which is why the next one expects 1004.
    store.markFailed(id, "other", "disk full");
    EXPECT_EQ(only(id).failureDetail, "disk full");

    store.markDone(id, "/dst/0 (2)");
    row = only(id);
    EXPECT_EQ(row.status, OperationStatus::done);
    EXPECT_EQ(row.finalDestination, "/dst/0 (2)");
    EXPECT_EQ(row.failureCode, "other") << "marking done leaves an earlier failure as it was";
    EXPECT_EQ(row.updatedAt, timestampFromSeconds(1004));

    // Retargeting works from done as well. It clears the final destination and also the failure
    // code and detail that marking done had left in place.
    store.retarget(id, "/dst/again");
    row = only(id);
    EXPECT_EQ(row.finalDestination, std::nullopt);
    EXPECT_EQ(row.failureCode, std::nullopt);
    EXPECT_EQ(row.failureDetail, std::nullopt);
}

// An undo is an operation of its own in a new batch. Its reverts field is set when the intent is
// recorded, while revertedBy on the original is filled in only once the undo is done. The original
// keeps its done status.
TEST_F(JournalTest, UndoLinksBothOperations) {
    const auto batch = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    const auto moved = intent(batch, 0);
    store.markDone(moved, "/dst/0");
    const auto undo = store.beginBatch("undo", "{}", timestampFromSeconds(2));
    const auto back = intent(undo, 0, moved);
    // The third argument names the operation being undone, so this one call updates two rows.
    store.markDone(back, "/src/0", moved);

    EXPECT_EQ(only(back).reverts, moved);
    EXPECT_EQ(only(back).status, OperationStatus::done);
    EXPECT_EQ(only(moved).revertedBy, back);
    EXPECT_EQ(only(moved).status, OperationStatus::done);

    // The plain form of the link, as journal recovery writes it.
    const auto another = intent(batch, 1);
    // Only the link is written: the status stays intent, although the operation now counts as
    // reverted by another.
    store.markReverted(another, back);
    EXPECT_EQ(only(another).revertedBy, back);
    EXPECT_EQ(only(another).status, OperationStatus::intent);
}

// Marking an undo done updates two rows, and both must change or neither. Here the second row does
// not exist, so the first must come back exactly as it was, its time included.
TEST_F(JournalTest, MissingOperationToRevertRollsBothUpdatesBack) {
    const auto batch = store.beginBatch("undo", "{}", timestampFromSeconds(1));
    const auto id = intent(batch, 0);
    const auto before = only(id);
    try {
        store.markDone(id, "/p", 999);
        // Reached only if no exception was thrown. A StoreError goes to the handler, which
        // compares both the code and the message.
        FAIL() << "reverting a missing operation succeeded";
    } catch (const StoreError& error) {
        EXPECT_EQ(error, StoreError(12, "Operation 999 to revert not found"));
    }
    EXPECT_EQ(only(id), before);

    // A link to an undoing operation that does not exist breaks the foreign key and changes nothing.
    const auto target = intent(batch, 1);
    // The row is finished first, so the comparison below also covers a status and a final
    // destination that a failed link must not disturb.
    store.markDone(target, "/q");
    const auto targetBefore = only(target);
    EXPECT_THROW(store.markReverted(target, 12345), StoreError);
    EXPECT_EQ(only(target), targetBefore);
}

// An update whose id matches no row succeeds silently, so callers get no sign that an id was
// wrong. This differs from the id of an operation to revert, which must exist when an undo is
// marked done.
TEST_F(JournalTest, UpdatesOfUnknownIDsChangeNothing) {
    EXPECT_NO_THROW(store.retarget(77, "/x"));
    EXPECT_NO_THROW(store.markFailed(77, "other", "x"));
    EXPECT_NO_THROW(store.markDone(77, "/x"));
    EXPECT_NO_THROW(store.markReverted(77, 78));
    EXPECT_TRUE(store.batches().empty());
}

// The batch and the reverted operation are both foreign keys, so either one missing makes the
// insert throw and leaves no row behind.
TEST_F(JournalTest, IntentNamingNoBatchOrNoOperationWritesNothing) {
    const auto batch = store.beginBatch("undo", "{}", timestampFromSeconds(1));
    EXPECT_THROW(intent("missing", 0), StoreError);
    EXPECT_THROW(intent(batch, 0, 4242), StoreError);
    EXPECT_TRUE(store.operations(batch).empty());
}

// The first intent belongs to the later batch and has the highest number, yet it leads the list:
// here the order follows recording, not batch time or seq.
TEST_F(JournalTest, StatusListsAreOldestFirstAcrossBatches) {
    const auto a = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    const auto b = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(2));
    const auto first = intent(b, 5);
    const auto second = intent(a, 1);
    const auto failed = intent(a, 2);
    store.markFailed(failed, "sourceMissing", std::nullopt);
    const auto intents = store.operations(OperationStatus::intent);
    ASSERT_EQ(intents.size(), 2U);
    EXPECT_EQ(intents[0].id, first);
    EXPECT_EQ(intents[1].id, second);
    EXPECT_EQ(store.operations(OperationStatus::failed).size(), 1U);
    // Marking both done takes them out of the intent list, so what remains under that status is
    // the unfinished work.
    store.markDone(first, "/x");
    store.markDone(second, "/y");
    EXPECT_TRUE(store.operations(OperationStatus::intent).empty());
}

// A row changed by other means must still be readable. The flag 2 reads as false, a missing size
// as none, and a time that is not a number as second 0.
TEST_F(JournalTest, OddStoredValuesReadWithTheReadersDefaults) {
    const auto batch = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    const auto id = intent(batch, 0);
    {
        // The inner block ends this connection before the store reads the row.
        Database other(path);
        // SQLite keeps text that is not a number as text even in a REAL column, so 'soon' is
        // stored as it stands and also satisfies NOT NULL.
        other.run("UPDATE operations SET is_data = 2, bytes = NULL, updated_at = 'soon' WHERE id = ?",
                  {SQLValue::integer(id)});
    }
    const auto row = only(id);
    EXPECT_FALSE(row.isData);
    EXPECT_EQ(row.bytes, std::nullopt);
    EXPECT_EQ(row.updatedAt, timestampFromSeconds(0));
}

// Four threads record and finish 25 operations each through one store, which must keep the insert
// and the id it returns together for each caller.
TEST_F(JournalTest, ConcurrentCallersEachGetTheirOwnRow) {
    const auto batch = store.beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    constexpr int threads = 4;
    constexpr int perThread = 25;
    // Sized before the threads start, and each thread appends only to its own inner vector, so the
    // test needs no lock for the ids.
    std::vector<std::vector<std::int64_t>> ids(threads);
    {
        // The jthread destructors join at the end of this block, so the ids are read only after
        // all workers have finished.
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop goes on changing it while the workers run.
            workers.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i) {
                    const auto id = intent(batch, t * perThread + i);
                    ids[static_cast<std::size_t>(t)].push_back(id);
                    store.markDone(id, "/done/" + std::to_string(t * perThread + i));
                }
            });
        }
    }
    // The set drops duplicates, so 100 entries mean that 100 different ids were returned.
    std::set<std::int64_t> returned;
    for (const auto& list : ids) {
        returned.insert(list.begin(), list.end());
    }
    EXPECT_EQ(returned.size(), static_cast<std::size_t>(threads * perThread)) << "an id was handed out twice";
    // The final path is derived from seq, for example /done/53 for thread 2 at step 3. A thread
    // that had been given another's id would have marked the wrong row, and the path would not
    // match.
    for (const auto& operation : store.operations(batch)) {
        EXPECT_EQ(operation.status, OperationStatus::done) << operation.id;
        EXPECT_EQ(operation.finalDestination, "/done/" + std::to_string(operation.seq)) << operation.id;
        EXPECT_TRUE(returned.contains(operation.id)) << operation.id;
    }
}

} // namespace
} // namespace td
