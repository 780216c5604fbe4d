/*
 * Checks how OperationRunner carries out a plan: which journal writes and mover calls it makes, in
 * which order, and what it reports when one of them fails. A fixture holds the shared state: one
 * log that the fake journal and the scripted movers both append to, and tables that decide which
 * destinations are taken or fail. A test sets the tables first, runs a plan through a new runner,
 * then compares the log, the BatchResult or the rows in the journal's store. In the expected logs
 * an intent is recorded before a mover is called, and a new name before it is tried.
 */
#include "JournalFakes.hpp"
#include "TDApp/Operations/OperationRunner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace td {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::LoggingJournal;
using testing::ScriptedMover;

// Detail expected when the batch, an intent or a new name cannot be written. It has to match the
// runner's own wording to the letter, as one test compares the stored failure detail with it.
const std::string history = "History couldn't be saved";

// A plug-in move that reverts nothing. With `numbers` false a taken destination ends the move at
// once as destinationExists; with true the runner may go on to "A (2).vst3".
PlannedMove move(const std::string& source, const std::string& destination, bool numbers = true) {
    return PlannedMove(FileURL(source), FileURL(destination), PluginFormat::vst3, false, numbers,
                       std::nullopt, 100);
}

// A data move that depends on plug-ins, named by their source paths. `requiresAll` true needs
// every owner moved, false needs one of them; with false and no owners the move goes ahead.
PlannedMove dataMove(const std::string& source, const std::string& destination,
                     std::vector<std::string> owners, bool requiresAll = true) {
    PlannedMove out(FileURL(source), FileURL(destination), PluginFormat::vst3, true, true, std::nullopt,
                    std::nullopt);
    for (const auto& owner : owners) {
        out.requiredOwners.emplace_back(owner);
    }
    out.requiresAll = requiresAll;
    return out;
}

/// A runner over a logging journal and scripted movers; `existing` is what the existence test
/// sees; a mover fails as its failure table says, and names in `taken` make it fail with
/// `destinationExists` (and then exist).
class OperationRunnerTest : public ::testing::Test {
protected:
    // The journal writes into `log`, so `log` is declared before it among the fields and is
    // already constructed here.
    OperationRunnerTest() : journal(std::make_shared<LoggingJournal>(log)) {}

    // The failure table wins over `taken`. This matters for destinationExists: coming from the
    // table it leaves `existing` alone, so the name still looks free to the runner, while coming
    // from `taken` the name counts as occupied when the next one is chosen. A success adds nothing
    // to `existing`.
    std::optional<MoveFailure> scripted(const FileURL& destination,
                                        const std::map<std::string, MoveFailure>& failures) {
        if (const auto found = failures.find(destination.path()); found != failures.end()) {
            return found->second;
        }
        if (taken.contains(destination.path())) {
            existing.insert(destination.path());
            return MoveFailure::destinationExists();
        }
        return std::nullopt;
    }

    // Builds a runner from the fixture's present state. The callbacks capture `this` and read the
    // tables when a move is made, so the runner must not outlive the fixture. `withHelper` is read
    // here and has no effect on a runner already built.
    OperationRunner runner() {
        auto local = std::make_unique<ScriptedMover>(
            "local", log, [this](const FileURL&, const FileURL& to) { return scripted(to, localFailures); });
        // Stays null without a helper; a move refused locally then ends as needsHelper.
        std::unique_ptr<const FileMoving> helperMover;
        if (withHelper) {
            helperMover =
                std::make_unique<ScriptedMover>("helper", log, [this](const FileURL&, const FileURL& to) {
                    return scripted(to, helperFailures);
                });
        }
        return OperationRunner(journal, std::move(local), std::move(helperMover),
                               [this](const FileURL& url) { return existing.contains(url.path()); });
    }

    // Runs one plan as one batch on a new runner. The journal stays the same from call to call, so
    // operation ids go on counting across the runs of a test, while positions in the plan start at
    // 0 again.
    BatchResult run(std::vector<PlannedMove> moves, OperationKind kind = OperationKind::moveToUnused) {
        // Read before `moves` is handed to the plan, after which its size can't be relied on.
        const std::size_t planned = moves.size();
        BatchResult result = runner().run(OperationPlan{kind, BatchOrigin::selection(), std::move(moves), {}},
                                          timestampFromSeconds(5));
        // Every planned move ends as done or as one failure.
        EXPECT_EQ(static_cast<std::size_t>(result.doneCount) + result.failed.size(), planned);
        return result;
    }

    /// The log without the batch's first line.
    std::vector<std::string> moveLog() const { return {log.begin() + (log.empty() ? 0 : 1), log.end()}; }

    // Journal writes and mover calls in one sequence, which lets a test check their order against
    // each other.
    std::vector<std::string> log;
    std::shared_ptr<LoggingJournal> journal;
    // Can grow during a run, as `scripted` adds the taken names it reports.
    std::set<std::string> existing;
    std::set<std::string> taken;
    // Keyed by destination path, so a failure is tied to one name and a retry under a new name can
    // succeed.
    std::map<std::string, MoveFailure> localFailures;
    std::map<std::string, MoveFailure> helperFailures;
    bool withHelper = false;
};

// Each row runs one move on an empty journal. A taken name allows three attempts: /u/A.vst3, then
// /u/A (2).vst3, then /u/A (2) (2).vst3, each new name numbered from the one before it. A third
// conflict ends in markFailed, whereas an input/output error ends the move after its first
// attempt. In the log, the number after recordIntent is the position in the plan, from 0; the
// number after the later writes is the operation id, from 1.
TEST_F(OperationRunnerTest, WriteTableRowByRow) {
    const struct Case {
        const char* name;
        std::vector<PlannedMove> moves;
        std::set<std::string> taken;
        std::map<std::string, MoveFailure> localFailures;
        // Journal method and which of its calls fails, counted from 1: {"retarget", 2} lets the
        // first new name through and fails the second. In the rows with 0 the method's first call
        // fails.
        std::vector<std::pair<std::string, int>> failingCalls;
        // Expected lines after the batch's own; FAILED marks a write that the journal refused.
        std::vector<std::string> log;
        BatchResult result; // the batch id is filled in
    } cases[] = {
        {"requirement not met",
         {dataMove("/p/D", "/u/D", {"/p/A.vst3", "/p/B.vst3"})},
         {},
         {},
         {},
         {"recordIntent 0 /p/D -> /u/D", "markFailed 1 pluginNotMoved"},
         {"", 0, {{FileURL("/p/D"), MoveFailure::pluginNotMoved()}}}},
        {"requirement not met, nothing recorded",
         {dataMove("/p/D", "/u/D", {"/p/A.vst3"})},
         {},
         {},
         {{"recordIntent", 0}},
         {"recordIntent 0 /p/D -> /u/D FAILED"},
         {"", 0, {{FileURL("/p/D"), MoveFailure::pluginNotMoved()}}}},
        {"intent not recorded",
         {move("/p/A.vst3", "/u/A.vst3")},
         {},
         {},
         {{"recordIntent", 0}},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3 FAILED"},
         {"", 0, {{FileURL("/p/A.vst3"), MoveFailure::other(history)}}}},
        {"moved at attempt 1",
         {move("/p/A.vst3", "/u/A.vst3")},
         {},
         {},
         {},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3", "markDone 1 /u/A.vst3"},
         {"", 1, {}}},
        {"moved at attempt 3",
         {move("/p/A.vst3", "/u/A.vst3")},
         {"/u/A.vst3", "/u/A (2).vst3"},
         {},
         {},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3", "retarget 1 /u/A (2).vst3",
          "local /p/A.vst3 -> /u/A (2).vst3", "retarget 1 /u/A (2) (2).vst3",
          "local /p/A.vst3 -> /u/A (2) (2).vst3", "markDone 1 /u/A (2) (2).vst3"},
         {"", 1, {}}},
        {"not moved after attempt 3",
         {move("/p/A.vst3", "/u/A.vst3")},
         {"/u/A.vst3", "/u/A (2).vst3", "/u/A (2) (2).vst3"},
         {},
         {},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3", "retarget 1 /u/A (2).vst3",
          "local /p/A.vst3 -> /u/A (2).vst3", "retarget 1 /u/A (2) (2).vst3",
          "local /p/A.vst3 -> /u/A (2) (2).vst3", "markFailed 1 destinationExists"},
         {"", 0, {{FileURL("/p/A.vst3"), MoveFailure::destinationExists()}}}},
        {"not moved after attempt 1",
         {move("/p/A.vst3", "/u/A.vst3")},
         {},
         {{"/u/A.vst3", MoveFailure::other("Input/output error")}},
         {},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3",
          "markFailed 1 other Input/output error"},
         {"", 0, {{FileURL("/p/A.vst3"), MoveFailure::other("Input/output error")}}}},
        {"a taken name that may not be numbered fails at once",
         {move("/u/A (2).vst3", "/p/A.vst3", false)},
         {"/p/A.vst3"},
         {},
         {},
         {"recordIntent 0 /u/A (2).vst3 -> /p/A.vst3", "local /u/A (2).vst3 -> /p/A.vst3",
          "markFailed 1 destinationExists"},
         {"", 0, {{FileURL("/u/A (2).vst3"), MoveFailure::destinationExists()}}}},
        {"the new name cannot be recorded: the item stays",
         {move("/p/A.vst3", "/u/A.vst3")},
         {"/u/A.vst3"},
         {},
         {{"retarget", 0}},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3",
          "retarget 1 /u/A (2).vst3 FAILED", "markFailed 1 other " + history},
         {"", 0, {{FileURL("/p/A.vst3"), MoveFailure::other(history)}}}},
        {"the second new name cannot be recorded",
         {move("/p/A.vst3", "/u/A.vst3")},
         {"/u/A.vst3", "/u/A (2).vst3"},
         {},
         {{"retarget", 2}},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3", "retarget 1 /u/A (2).vst3",
          "local /p/A.vst3 -> /u/A (2).vst3", "retarget 1 /u/A (2) (2).vst3 FAILED",
          "markFailed 1 other " + history},
         {"", 0, {{FileURL("/p/A.vst3"), MoveFailure::other(history)}}}},
        {"done not recorded",
         {move("/p/A.vst3", "/u/A.vst3")},
         {},
         {},
         {{"markDone", 0}},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3",
          "markDone 1 /u/A.vst3 FAILED"},
         {"", 1, {}}},
        {"failure not recorded",
         {move("/p/A.vst3", "/u/A.vst3", false)},
         {"/u/A.vst3"},
         {},
         {{"markFailed", 0}},
         {"recordIntent 0 /p/A.vst3 -> /u/A.vst3", "local /p/A.vst3 -> /u/A.vst3",
          "markFailed 1 destinationExists FAILED"},
         {"", 0, {{FileURL("/p/A.vst3"), MoveFailure::destinationExists()}}}},
    };
    // A lost recordIntent or retarget stops the move, since the file would otherwise go where the
    // journal has no record of it. A lost markDone or markFailed leaves the result as it is: the
    // moved file still counts as done, and the failed one keeps its reason. A data move without
    // its owners reports pluginNotMoved even when its intent is lost.
    for (const Case& c : cases) {
        log.clear();
        // Names that the row before found taken would otherwise be numbered before the first
        // attempt.
        existing.clear();
        // A new journal restarts the operation ids at 1 and drops the failures set for the row
        // before.
        journal = std::make_shared<LoggingJournal>(log);
        taken = c.taken;
        localFailures = c.localFailures;
        for (const auto& [method, occurrence] : c.failingCalls) {
            journal->failOn(method, occurrence);
        }
        BatchResult result = run(c.moves);
        EXPECT_THAT(moveLog(), ElementsAreArray(c.log)) << c.name;
        EXPECT_FALSE(result.batchID.empty()) << c.name;
        // The table can't know the id, so only its presence is checked and the rest is compared
        // with a blank one.
        result.batchID.clear();
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// Follows a failed retarget into the stored row. The mover found /u/A.vst3 taken and the new name
// was not saved, so the row closes as failed, still names the old destination and has no final
// one.
TEST_F(OperationRunnerTest, ARowLeftWithoutItsNewNameKeepsTheItemAtItsSource) {
    taken = {"/u/A.vst3"};
    journal->failOn("retarget");
    const BatchResult result = run({move("/p/A.vst3", "/u/A.vst3")});
    const auto rows = journal->store().operations(result.batchID);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].status, OperationStatus::failed);
    EXPECT_EQ(rows[0].destination, "/u/A.vst3");
    // The conflict set off the retry, but the lost write ended it, so the code is other and not
    // destinationExists.
    EXPECT_EQ(rows[0].failureCode, "other");
    EXPECT_EQ(rows[0].failureDetail, history);
    EXPECT_EQ(rows[0].finalDestination, std::nullopt);
}

// Calls the runner directly to choose the origin and the time itself. A plan without moves still
// leaves one batch in the store, under the id that the result carries.
TEST_F(OperationRunnerTest, TheBatchRecordsKindAndOriginAndEmptyPlansStillBeginOne) {
    const BatchResult result = runner().run(
        OperationPlan{OperationKind::moveToTrash, BatchOrigin::brandFormat("Acme", PluginFormat::au), {}, {}},
        timestampFromSeconds(7));
    EXPECT_EQ(result.doneCount, 0);
    EXPECT_THAT(result.failed, IsEmpty());
    const auto batches = journal->store().batches();
    ASSERT_EQ(batches.size(), 1U);
    EXPECT_EQ(batches[0].id, result.batchID);
    EXPECT_EQ(batches[0].kind, "moveToTrash");
    // The store keeps the origin as JSON text; decoding it first makes the check independent of
    // how that text is laid out.
    EXPECT_EQ(BatchOrigin::fromJSON(batches[0].origin), BatchOrigin::brandFormat("Acme", PluginFormat::au));
    EXPECT_EQ(batches[0].createdAt, timestampFromSeconds(7));
}

// When the batch is refused, each move fails with the history text and the batch id stays empty.
// The data move gets that reason too and not pluginNotMoved, although its owner has not moved.
TEST_F(OperationRunnerTest, NothingMovesWhenTheBatchCannotBegin) {
    journal->failOn("beginBatch");
    const BatchResult result = run({move("/p/A.vst3", "/u/A.vst3"), move("/p/B.vst3", "/u/B.vst3"),
                                    dataMove("/p/D", "/u/D", {"/p/A.vst3"})});
    EXPECT_EQ(result, (BatchResult{"",
                                   0,
                                   {{FileURL("/p/A.vst3"), MoveFailure::other(history)},
                                    {FileURL("/p/B.vst3"), MoveFailure::other(history)},
                                    {FileURL("/p/D"), MoveFailure::other(history)}}}));
    // The refused beginBatch is the one line: no intent was written and no mover was called.
    EXPECT_EQ(log.size(), 1U);
}

// What counts is whether an owner moved in this run, not whether the journal knows it. A moves
// though its done mark is lost, and B fails. All needs both and fails, One needs either and goes
// with A, OnlyB has no moved owner, and Free names none. That makes A, One and Free the 3 done.
TEST_F(OperationRunnerTest, DataWaitsForItsOwnersMovedEarlierInTheRun) {
    // B fails in the mover and never reaches markDone, so the first markDone call belongs to A.
    localFailures = {{"/u/B.vst3", MoveFailure::other("busy")}};
    journal->failOn("markDone", 1); // A moves, but its done mark is lost
    const BatchResult result = run({move("/p/A.vst3", "/u/A.vst3"), move("/p/B.vst3", "/u/B.vst3"),
                                    dataMove("/p/All", "/u/All", {"/p/A.vst3", "/p/B.vst3"}),
                                    dataMove("/p/One", "/u/One", {"/p/B.vst3", "/p/A.vst3"}, false),
                                    dataMove("/p/OnlyB", "/u/OnlyB", {"/p/B.vst3"}, false),
                                    dataMove("/p/Free", "/u/Free", {}, false)});
    EXPECT_EQ(result.doneCount, 3);
    EXPECT_THAT(result.failed, ElementsAre(FailedMove{FileURL("/p/B.vst3"), MoveFailure::other("busy")},
                                           FailedMove{FileURL("/p/All"), MoveFailure::pluginNotMoved()},
                                           FailedMove{FileURL("/p/OnlyB"), MoveFailure::pluginNotMoved()}));
    const auto rows = journal->store().operations(result.batchID);
    // Refused data moves have rows as well: their intent is recorded first and then marked failed.
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_EQ(rows[0].status, OperationStatus::intent); // left for recovery
    EXPECT_EQ(rows[2].failureCode, "pluginNotMoved");
    EXPECT_EQ(rows[2].destination, "/u/All");
    EXPECT_EQ(rows[3].status, OperationStatus::done);
}

// Names known to be taken are passed over before anything is written: A and A (2) exist, so the
// intent already says /u/A (3).vst3 and no retarget follows. B may not be numbered, but its name
// is free.
TEST_F(OperationRunnerTest, TakenNamesAreNumberedBeforeTheIntentIsRecorded) {
    existing = {"/u/A.vst3", "/u/A (2).vst3"};
    const BatchResult result = run({move("/p/A.vst3", "/u/A.vst3"), move("/p/B.vst3", "/u/B.vst3", false)});
    EXPECT_EQ(result.doneCount, 2);
    EXPECT_THAT(moveLog(),
                ElementsAre("recordIntent 0 /p/A.vst3 -> /u/A (3).vst3", "local /p/A.vst3 -> /u/A (3).vst3",
                            "markDone 1 /u/A (3).vst3", "recordIntent 1 /p/B.vst3 -> /u/B.vst3",
                            "local /p/B.vst3 -> /u/B.vst3", "markDone 2 /u/B.vst3"));
}

// Both halves use the same journal, hence operation id 1 in the first and 2 in the second.
TEST_F(OperationRunnerTest, ANumberedNameThatConflictsIsNumberedAgainOnlyWhenSeenAsTaken) {
    // The existence test sees X (2).vst3 once the rename reported it: the next name numbers it again.
    taken = {"/u/X (2).vst3"};
    run({move("/p/X (2).vst3", "/u/X (2).vst3")});
    EXPECT_THAT(moveLog(), ::testing::Contains("retarget 1 /u/X (2) (2).vst3"));

    // A name the test still reports as absent (a dangling link) is tried again as it is.
    log.clear();
    // Set through the failure table and not through `taken`, so the name never enters `existing`
    // and the runner picks it again until its three attempts are used up.
    localFailures = {{"/u/Y (2).vst3", MoveFailure::destinationExists()}};
    const BatchResult result = run({move("/p/Y (2).vst3", "/u/Y (2).vst3")});
    EXPECT_THAT(moveLog(),
                ElementsAre("recordIntent 0 /p/Y (2).vst3 -> /u/Y (2).vst3",
                            "local /p/Y (2).vst3 -> /u/Y (2).vst3", "retarget 2 /u/Y (2).vst3",
                            "local /p/Y (2).vst3 -> /u/Y (2).vst3", "retarget 2 /u/Y (2).vst3",
                            "local /p/Y (2).vst3 -> /u/Y (2).vst3", "markFailed 2 destinationExists"));
    EXPECT_THAT(result.failed,
                ElementsAre(FailedMove{FileURL("/p/Y (2).vst3"), MoveFailure::destinationExists()}));
}

// A local notPermitted passes the same move on to the helper, whose answer then counts. The helper
// moves A, and B and D end with its failures; C fails locally for another reason and never gets
// there. For E the helper reports the name as taken, and the retry under /u/E (2).vst3 starts with
// the local mover again. A and E are the 2 done.
TEST_F(OperationRunnerTest, OnlyRefusedMovesGoToTheHelper) {
    localFailures = {
        {"/u/A.vst3", MoveFailure::notPermitted()},  {"/u/B.vst3", MoveFailure::notPermitted()},
        {"/u/C.vst3", MoveFailure::sourceMissing()}, {"/u/D.vst3", MoveFailure::notPermitted()},
        {"/u/E.vst3", MoveFailure::notPermitted()},  {"/u/E (2).vst3", MoveFailure::notPermitted()}};
    helperFailures = {{"/u/B.vst3", MoveFailure::outsideAllowedFolders()},
                      {"/u/D.vst3", MoveFailure::needsHelper()}};
    taken = {"/u/E.vst3"}; // the helper finds E's name taken
    const std::vector<PlannedMove> plan{move("/p/A.vst3", "/u/A.vst3"), move("/p/B.vst3", "/u/B.vst3"),
                                        move("/p/C.vst3", "/u/C.vst3"), move("/p/D.vst3", "/u/D.vst3"),
                                        move("/p/E.vst3", "/u/E.vst3")};
    withHelper = true;
    const BatchResult result = run(plan);
    EXPECT_EQ(result.doneCount, 2);
    EXPECT_THAT(result.failed,
                ElementsAre(FailedMove{FileURL("/p/B.vst3"), MoveFailure::outsideAllowedFolders()},
                            FailedMove{FileURL("/p/C.vst3"), MoveFailure::sourceMissing()},
                            FailedMove{FileURL("/p/D.vst3"), MoveFailure::needsHelper()}));
    std::vector<std::string> moves;
    // Drops the journal's lines and keeps the mover calls in their order.
    std::copy_if(log.begin(), log.end(), std::back_inserter(moves), [](const std::string& line) {
        return line.starts_with("local") || line.starts_with("helper");
    });
    EXPECT_THAT(moves, ElementsAre("local /p/A.vst3 -> /u/A.vst3", "helper /p/A.vst3 -> /u/A.vst3",
                                   "local /p/B.vst3 -> /u/B.vst3", "helper /p/B.vst3 -> /u/B.vst3",
                                   "local /p/C.vst3 -> /u/C.vst3", "local /p/D.vst3 -> /u/D.vst3",
                                   "helper /p/D.vst3 -> /u/D.vst3", "local /p/E.vst3 -> /u/E.vst3",
                                   "helper /p/E.vst3 -> /u/E.vst3", "local /p/E.vst3 -> /u/E (2).vst3",
                                   "helper /p/E.vst3 -> /u/E (2).vst3"));

    // With no helper to turn to, the same refusal is reported as needsHelper and not as
    // notPermitted.
    withHelper = false;
    const BatchResult alone = run({move("/p/A.vst3", "/u/A.vst3")});
    EXPECT_THAT(alone.failed, ElementsAre(FailedMove{FileURL("/p/A.vst3"), MoveFailure::needsHelper()}));
}

/// A mover that fails with an error that is no move failure.
class ThrowingMover final : public FileMoving {
public:
    std::optional<MoveFailure> move(const FileURL&, const FileURL&) const override {
        throw std::runtime_error("connection reset");
    }
};

// The runner has to catch what a mover throws and close the row with the exception's text as its
// detail; otherwise the error would leave `run` and the row would stay an open intent.
TEST_F(OperationRunnerTest, AnErrorThatIsNoMoveFailureBecomesOther) {
    // Built by hand, as the fixture's runner uses scripted movers; the existence test is left to
    // the constructor's default.
    const OperationRunner throwing(journal, std::make_unique<ThrowingMover>(), nullptr);
    const BatchResult result = throwing.run(
        OperationPlan{
            OperationKind::moveToUnused, BatchOrigin::selection(), {move("/p/A.vst3", "/u/A.vst3")}, {}},
        timestampFromSeconds(1));
    EXPECT_THAT(result.failed,
                ElementsAre(FailedMove{FileURL("/p/A.vst3"), MoveFailure::other("connection reset")}));
    EXPECT_EQ(log.back(), "markFailed 1 other connection reset");
}

// An undo is a move back whose sixth argument names the operation it reverts. The journal is new
// in this test, so the first move has id 1 and the undo gets id 2.
TEST_F(OperationRunnerTest, AnUndoMarksTheOperationItReverts) {
    const BatchResult first = run({move("/p/A.vst3", "/u/A.vst3")});
    // With numbering off, the item goes back under its own name or not at all.
    PlannedMove back(FileURL("/u/A.vst3"), FileURL("/p/A.vst3"), PluginFormat::vst3, false, false, 1, 100);
    const BatchResult undo = run({back}, OperationKind::undo);
    EXPECT_EQ(undo.doneCount, 1);
    EXPECT_EQ(log.back(), "markDone 2 /p/A.vst3 reverting 1");
    // The link is stored both ways: row 1 names 2 in revertedBy, and row 2 names 1 in reverts.
    EXPECT_EQ(journal->store().operations(first.batchID)[0].revertedBy, 2);
    EXPECT_EQ(journal->store().operations(undo.batchID)[0].reverts, 1);
}

} // namespace
} // namespace td
