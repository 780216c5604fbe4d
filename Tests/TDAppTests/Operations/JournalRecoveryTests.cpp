/*
 * Covers the two ways a batch is picked up again: recovery, which settles rows still marked as
 * intents, and retryFailed, which runs failed rows once more. The fixture writes its rows straight
 * into the store, so the log holds only what the code under test does. A set of paths stands in
 * for the disk, and a scripted mover answers the retries; one recovery test uses a real folder to
 * check the default existence test. Most tests then compare the log line by line and read the rows
 * back.
 */
#include "JournalFakes.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Operations/JournalRecovery.hpp"
#include "TDApp/Operations/OperationRunner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace td {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::LoggingJournal;
using testing::ScriptedMover;

// The text reported for a move that was given up because its journal write failed. It shows up
// both in the batch result and in the row's failure detail.
const std::string history = "History couldn't be saved";

/// A journal with one batch, rows added by hand, and the paths the existence test sees.
class JournalTest : public ::testing::Test {
protected:
    // The batch is begun through the store, so it neither appears in the log nor uses up a call
    // number that failOn counts.
    JournalTest() : journal(std::make_shared<LoggingJournal>(log)) {
        batch = journal->store().beginBatch("moveToUnused", "{}", timestampFromSeconds(1));
    }

    // Returns the new row's id. Ids count up from 1 in the order rows are added, and expected
    // lines such as "markFailed 2 interrupted" depend on that.
    std::int64_t intent(std::int64_t seq, const std::string& source, const std::string& destination,
                        bool isData = false, std::optional<std::int64_t> reverts = std::nullopt) {
        return journal->store().recordIntent(batch, seq, source, destination, isData, std::nullopt, reverts);
    }
    // Goes through an intent first, since markFailed needs the id of an existing row.
    std::int64_t failed(std::int64_t seq, const std::string& source, const std::string& destination,
                        const std::string& code = "destinationExists", bool isData = false) {
        const auto id = intent(seq, source, destination, isData);
        journal->store().markFailed(id, code, std::nullopt);
        return id;
    }
    std::int64_t done(std::int64_t seq, const std::string& source, const std::string& destination) {
        const auto id = intent(seq, source, destination);
        journal->store().markDone(id, destination);
        return id;
    }
    // Reads through the store, so looking at a row does not disturb the log. An unknown id is
    // reported as a test failure and a blank row is returned, so the remaining checks still run.
    OperationRow row(std::int64_t id) {
        for (const auto& candidate : journal->store().operations(batch)) {
            if (candidate.id == id) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no operation " << id;
        return {};
    }
    // Looks at the set on each call, so paths a test or the mover adds later are seen. The
    // function refers to the fixture and must not outlive it.
    std::function<bool(const FileURL&)> existence() {
        return [this](const FileURL& url) { return existing.contains(url.path()); };
    }

    // Declared before journal, which keeps a pointer to it, so that it is destroyed after the
    // journal.
    std::vector<std::string> log;
    std::shared_ptr<LoggingJournal> journal;
    std::string batch;
    std::set<std::string> existing;
};

using JournalRecoveryTest = JournalTest;

TEST_F(JournalRecoveryTest, SettlesEachIntentByWhichPathExists) {
    const auto earlier = done(0, "/p/Old.vst3", "/u/Old.vst3");
    const auto both = intent(1, "/p/A.vst3", "/u/A.vst3");
    // This intent is itself an undo of the first row, so settling it as done must also mark that
    // row as reverted.
    const auto moved = intent(2, "/u/Old.vst3", "/p/Old.vst3", false, earlier);
    const auto gone = intent(3, "/p/C.vst3", "/u/C.vst3");
    const auto sourceOnly = intent(4, "/p/D.vst3", "/u/D.vst3");
    // Gives the four possible findings: A at both ends, Old only at its destination, C at neither,
    // D only at its source.
    existing = {"/p/A.vst3", "/u/A.vst3", "/p/Old.vst3", "/p/D.vst3"};

    // Returns the number of intents settled. The done row 0 is not one of them.
    EXPECT_EQ(JournalRecovery::reconcile(*journal, existence()), 4);
    // Only a file found at its destination alone counts as moved. With both paths present or just
    // the source, the move was interrupted; with neither, the source is missing. For the undo, the
    // done mark and the reverted mark are two separate writes, in that order.
    EXPECT_THAT(log,
                ElementsAre("operations intent", "markFailed 2 interrupted", "markDone 3 /p/Old.vst3",
                            "markReverted 1 by 3", "markFailed 4 sourceMissing", "markFailed 5 interrupted"));
    EXPECT_EQ(row(both).failureCode, "interrupted");
    EXPECT_EQ(row(moved).status, OperationStatus::done);
    EXPECT_EQ(row(moved).finalDestination, "/p/Old.vst3");
    EXPECT_EQ(row(earlier).revertedBy, moved);
    EXPECT_EQ(row(gone).failureCode, "sourceMissing");
    EXPECT_EQ(row(sourceOnly).status, OperationStatus::failed);

    // A second pass finds no intents left, so it reads once and writes nothing.
    log.clear();
    EXPECT_EQ(JournalRecovery::reconcile(*journal, existence()), 0);
    EXPECT_THAT(log, ElementsAre("operations intent"));
}

TEST_F(JournalRecoveryTest, StopsAtTheFirstWriteThatFails) {
    const auto first = intent(0, "/p/A.vst3", "/u/A.vst3");
    const auto second = intent(1, "/p/B.vst3", "/u/B.vst3");
    const auto third = intent(2, "/p/C.vst3", "/u/C.vst3");
    // No path exists here, so each row would be marked failed. The second mark throws: the first
    // row stays settled, and the third is not tried and remains an intent for a later pass.
    journal->failOn("markFailed", 2);
    EXPECT_THROW(JournalRecovery::reconcile(*journal, existence()), StoreError);
    EXPECT_EQ(row(first).status, OperationStatus::failed);
    EXPECT_EQ(row(second).status, OperationStatus::intent);
    EXPECT_EQ(row(third).status, OperationStatus::intent);
}

TEST_F(JournalRecoveryTest, ADoneMarkStaysWhenMarkingTheUndoneOperationFails) {
    const auto earlier = done(0, "/p/A.vst3", "/u/A.vst3");
    const auto undo = intent(1, "/u/A.vst3", "/p/A.vst3", false, earlier);
    existing = {"/p/A.vst3"};
    // markDone has already been written when this call throws, and it is not rolled back.
    journal->failOn("markReverted");
    EXPECT_THROW(JournalRecovery::reconcile(*journal, existence()), StoreError);
    EXPECT_EQ(row(undo).status, OperationStatus::done);
    EXPECT_EQ(row(earlier).revertedBy, std::nullopt);
}

TEST_F(JournalRecoveryTest, AReadThatFailsSettlesNothing) {
    intent(0, "/p/A.vst3", "/u/A.vst3");
    // The read comes before any write, so the intent is left as it was.
    journal->failOn("operations");
    EXPECT_THROW(JournalRecovery::reconcile(*journal, existence()), StoreError);
    EXPECT_EQ(journal->store().operations(OperationStatus::intent).size(), 1U);
}

TEST_F(JournalRecoveryTest, ByDefaultAMovedDanglingLinkIsFoundWhereItLies) {
    const testing::TemporaryFolder folder;
    // The link points to a path that does not exist. A test that followed links would report it
    // missing and the row would be settled as failed; the default test has to look at the link
    // itself.
    const FileURL link = folder.makeLink("VST3 (Unused)/Sketches", "/nowhere/Sketches");
    const auto moved = intent(0, (folder / "VST3/Sketches").path(), link.path());
    EXPECT_EQ(JournalRecovery::reconcile(*journal), 1);
    EXPECT_EQ(row(moved).status, OperationStatus::done);
    EXPECT_EQ(row(moved).finalDestination, link.path());
}

/// Retries through a scripted local mover: names in `taken` are found taken (and then exist).
class RetryTest : public JournalTest {
protected:
    BatchResult retry(const std::string& id) {
        auto local = std::make_unique<ScriptedMover>(
            "local", log, [this](const FileURL&, const FileURL& to) -> std::optional<MoveFailure> {
                // A refused name is also added to the existing paths, as if the file had been
                // there all along, so a search for a free name moves on to the next number.
                if (taken.contains(to.path())) {
                    existing.insert(to.path());
                    return MoveFailure::destinationExists();
                }
                return std::nullopt;
            });
        // Removes the lines of an earlier retry, so that the first line is this retry's read of
        // the batch.
        log.clear();
        return OperationRunner(journal, std::move(local), nullptr, existence()).retryFailed(id);
    }

    std::set<std::string> taken;
};

TEST_F(RetryTest, NothingToRetryWritesNothing) {
    done(0, "/p/A.vst3", "/u/A.vst3");
    // Failed but marked as reverted, so it is not retried; neither is the done row beside it. The
    // batch is read and nothing is written.
    const auto undone = failed(1, "/p/B.vst3", "/u/B.vst3");
    journal->store().markReverted(undone, 1);
    EXPECT_EQ(retry(batch), (BatchResult{batch, 0, {}}));
    EXPECT_THAT(log, ElementsAre("operations batch"));

    // A failed read does not throw out of retryFailed; it gives the same empty result.
    journal->failOn("operations");
    EXPECT_EQ(retry(batch), (BatchResult{batch, 0, {}}));
    EXPECT_EQ(retry("no such batch"), (BatchResult{"no such batch", 0, {}}));
}

TEST_F(RetryTest, BundlesFirstThenDataEachInPlanOrder) {
    // The rows are added out of order on purpose. The data has the lowest sequence number, 1, yet
    // goes last, and the bundles go by theirs, A at 2 before B at 3.
    failed(1, "/p/Data", "/u/Data", "other", true);
    failed(3, "/p/B.vst3", "/u/B.vst3");
    failed(2, "/p/A.vst3", "/u/A.vst3");
    const BatchResult result = retry(batch);
    EXPECT_EQ(result.doneCount, 3);
    std::vector<std::string> moves;
    // Keeps just the mover's lines, as the order of moves is all that matters here.
    std::copy_if(log.begin(), log.end(), std::back_inserter(moves),
                 [](const std::string& line) { return line.starts_with("local"); });
    EXPECT_THAT(moves, ElementsAre("local /p/A.vst3 -> /u/A.vst3", "local /p/B.vst3 -> /u/B.vst3",
                                   "local /p/Data -> /u/Data"));
}

TEST_F(RetryTest, DataWaitsUntilEveryBundleOfTheBatchIsDone) {
    failed(0, "/p/A.vst3", "/u/A.vst3");
    const auto stays = failed(1, "/p/B.vst3", "/u/B.vst3");
    const auto data = failed(2, "/p/Data", "/u/Data", "pluginNotMoved", true);
    // A moves, but B is refused. Data belongs to the same batch, so it is held back with
    // pluginNotMoved and its row keeps its status and destination.
    taken = {"/u/B.vst3", "/u/B (2).vst3", "/u/B (3).vst3"};
    const BatchResult first = retry(batch);
    EXPECT_EQ(first.doneCount, 1);
    EXPECT_THAT(first.failed, ElementsAre(FailedMove{FileURL("/p/B.vst3"), MoveFailure::destinationExists()},
                                          FailedMove{FileURL("/p/Data"), MoveFailure::pluginNotMoved()}));
    EXPECT_EQ(row(data).status, OperationStatus::failed);
    EXPECT_EQ(row(data).destination, "/u/Data");

    // An intent bundle holds the data back as well.
    journal->store().retarget(stays, "/u/B (4).vst3");
    // The retarget took B out of the failed rows, so this retry has only Data to consider. B is
    // still not done, and that alone holds Data back.
    EXPECT_THAT(retry(batch).failed,
                ElementsAre(FailedMove{FileURL("/p/Data"), MoveFailure::pluginNotMoved()}));

    // B counts as failed again, now with "B (4)" as its destination, a name that is not taken. It
    // moves, no bundle is left open, and Data follows: two done.
    journal->store().markFailed(stays, "other", "busy");
    const BatchResult second = retry(batch);
    EXPECT_EQ(second, (BatchResult{batch, 2, {}}));
    EXPECT_EQ(row(data).status, OperationStatus::done);
}

TEST_F(RetryTest, MovesIntoUnusedOrTheTrashGetAFreshName) {
    existing = {"/Users/a/.Trash/Bar.vst3"};
    // The stored number is dropped and a free name is looked for again, so Foo (3) becomes Foo,
    // while Bar (3) becomes Bar (2) because Bar exists. This applies at any depth below a folder
    // ending in " (Unused)", but only directly inside ".Trash". The match is exact: "(unused)",
    // "Trash" and an item that is itself named "Presets (Unused)" keep their stored destination.
    const struct {
        std::string stored;
        std::string retried; // the destination the first retarget records
    } cases[] = {
        {"/Users/a/.Trash/Foo (3).vst3", "/Users/a/.Trash/Foo.vst3"},
        {"/Users/a/.Trash/Bar (3).vst3", "/Users/a/.Trash/Bar (2).vst3"},
        {"/L/VST3 (Unused)/Acme/Foo (2).vst3", "/L/VST3 (Unused)/Acme/Foo.vst3"},
        {"/L/Presets (Unused)", "/L/Presets (Unused)"},
        {"/L/VST3/Foo (2).vst3", "/L/VST3/Foo (2).vst3"},
        {"/L/VST3 (unused)/Foo (2).vst3", "/L/VST3 (unused)/Foo (2).vst3"},
        {"/Users/a/Trash/Foo (2).vst3", "/Users/a/Trash/Foo (2).vst3"},
        {"/Users/a/.Trash/Sub/Foo (2).vst3", "/Users/a/.Trash/Sub/Foo (2).vst3"},
    };
    std::int64_t seq = 0;
    for (const auto& c : cases) {
        // Each case adds a row to the same batch. The earlier ones are done by then, so the retry
        // handles just the new one.
        const auto id = failed(seq, "/p/" + std::to_string(seq), c.stored);
        ++seq;
        retry(batch);
        EXPECT_EQ(log.at(1), "retarget " + std::to_string(id) + " " + c.retried) << c.stored;
        EXPECT_EQ(row(id).finalDestination, c.retried) << c.stored;
    }
}

TEST_F(RetryTest, ATurnBackOnKeepsItsNameAndFailsAtOnceWhenItIsTaken) {
    const auto id = failed(0, "/L/VST3 (Unused)/Foo (2).vst3", "/L/VST3/Foo.vst3");
    taken = {"/L/VST3/Foo.vst3"};
    // A destination in a live plug-in folder must keep its exact name, so no "Foo (2)" is tried:
    // the log has one retarget, one move and then the failure.
    EXPECT_EQ(retry(batch),
              (BatchResult{
                  batch, 0, {{FileURL("/L/VST3 (Unused)/Foo (2).vst3"), MoveFailure::destinationExists()}}}));
    EXPECT_THAT(log, ElementsAre("operations batch", "retarget 1 /L/VST3/Foo.vst3",
                                 "local /L/VST3 (Unused)/Foo (2).vst3 -> /L/VST3/Foo.vst3",
                                 "markFailed 1 destinationExists"));
    EXPECT_EQ(row(id).status, OperationStatus::failed);
}

TEST_F(RetryTest, ARowWhoseRetargetFailsIsNotMoved) {
    const std::string unused = "/L/VST3 (Unused)/";
    const auto first = failed(0, "/p/A.vst3", unused + "A.vst3");
    const auto second = failed(1, "/p/B.vst3", unused + "B.vst3");
    taken = {unused + "B.vst3"};
    journal->failOn("retarget", 1); // A's first retarget
    journal->failOn("retarget", 3); // B's conflict retarget
    const BatchResult result = retry(batch);
    EXPECT_EQ(result, (BatchResult{batch,
                                   0,
                                   {{FileURL("/p/A.vst3"), MoveFailure::other(history)},
                                    {FileURL("/p/B.vst3"), MoveFailure::other(history)}}}));
    // A's retarget fails, so its file is never touched. B's first retarget is the second call and
    // succeeds, the mover refuses the name, and the third call, for "B (2)", fails. B is not moved
    // again without a journal entry for the new name.
    EXPECT_THAT(log,
                ElementsAre("operations batch", "retarget 1 " + unused + "A.vst3 FAILED",
                            "retarget 2 " + unused + "B.vst3", "local /p/B.vst3 -> " + unused + "B.vst3",
                            "retarget 2 " + unused + "B (2).vst3 FAILED", "markFailed 2 other " + history));
    // Nothing was written for A, so its row keeps the old code, although the result reports the
    // history failure.
    EXPECT_EQ(row(first).failureCode, "destinationExists");
    // The failed retarget never reached the store, so the last destination recorded is still the
    // one that was tried.
    EXPECT_EQ(row(second).destination, unused + "B.vst3");
    EXPECT_EQ(row(second).failureDetail, history);
}

} // namespace
} // namespace td
