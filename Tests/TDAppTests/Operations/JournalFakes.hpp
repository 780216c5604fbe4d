/*
 * Journal calls pass through one gate that counts them, writes a log line and throws if the test
 * asked for it; only then do they reach the real StoreJournal. A failed call therefore leaves its
 * line in the log but changes no row. The mover can write to the same list, so a test can check
 * the exact order of journal writes and moves in one comparison.
 */
#pragma once
// Test doubles for the runner and recovery: a journal over an in-memory library database that
// logs every call and fails the calls a test names, and a mover that follows a script instead of
// touching the disk.

#include "TDApp/Operations/OperationJournal.hpp"
#include "TDApp/Operations/StoreJournal.hpp"
#include "TDCore/Moving/FileMoving.hpp"
#include "TDStore/StoreError.hpp"
#include "TestPrinters.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td::testing {

class LoggingJournal final : public OperationJournal {
public:
    /// Logs into `log`, which must outlive the journal; a failed call's line ends with " FAILED".
    explicit LoggingJournal(std::vector<std::string>& log)
        : store_(std::make_shared<Store>(":memory:")), inner_(store_), log_(&log) {}

    // Goes around the gate: rows set up or read through the store are not logged or counted, and
    // scripted failures do not touch them.
    Store& store() { return *store_; }

    /// Makes the `occurrence`-th call (from 1) of `method` fail from now on; 0: every call.
    void failOn(const std::string& method, int occurrence = 0) { failures_[method].insert(occurrence); }

    std::string beginBatch(const std::string& kind, const std::string& origin, Timestamp at) override {
        enter("beginBatch", kind + " " + origin);
        return inner_.beginBatch(kind, origin, at);
    }
    // The batch, data flag, size and reverted id are passed on but not logged, so a test that
    // cares about them has to read the row.
    std::int64_t recordIntent(const std::string& batch, std::int64_t seq, const std::string& source,
                              const std::string& destination, bool isData, std::optional<std::int64_t> bytes,
                              std::optional<std::int64_t> reverts) override {
        enter("recordIntent", std::to_string(seq) + " " + source + " -> " + destination);
        return inner_.recordIntent(batch, seq, source, destination, isData, bytes, reverts);
    }
    void retarget(std::int64_t id, const std::string& destination) override {
        enter("retarget", std::to_string(id) + " " + destination);
        inner_.retarget(id, destination);
    }
    // The suffix appears only when an id is given: "markDone 3 /p/Old.vst3" without one, "markDone
    // 3 /p/Old.vst3 reverting 1" with it.
    void markDone(std::int64_t id, const std::string& finalDestination,
                  std::optional<std::int64_t> reverting) override {
        enter("markDone", std::to_string(id) + " " + finalDestination +
                              (reverting ? " reverting " + std::to_string(*reverting) : ""));
        inner_.markDone(id, finalDestination, reverting);
    }
    void markFailed(std::int64_t id, const std::string& code,
                    const std::optional<std::string>& detail) override {
        enter("markFailed", std::to_string(id) + " " + code + (detail ? " " + *detail : ""));
        inner_.markFailed(id, code, detail);
    }
    void markReverted(std::int64_t id, std::int64_t by) override {
        enter("markReverted", std::to_string(id) + " by " + std::to_string(by));
        inner_.markReverted(id, by);
    }
    // Logs the word "batch" in place of the id, so expected logs need not know it. Both overloads
    // share the name "operations", and with it one call count and one set of failures.
    std::vector<OperationRow> operations(const std::string& batch) override {
        enter("operations", "batch");
        return inner_.operations(batch);
    }
    std::vector<OperationRow> operations(OperationStatus status) override {
        enter("operations", std::string(rawValue(status)));
        return inner_.operations(status);
    }

private:
    // The line is written before the throw, so failed attempts show up too, and they count as
    // calls. With failures set for "retarget" at 1 and 3, the first and third calls throw and the
    // second goes through.
    void enter(const std::string& method, const std::string& arguments) {
        const int occurrence = ++calls_[method];
        const auto found = failures_.find(method);
        // Counts start at 1, so 0 can never be a real call number and is free to mean each call.
        const bool fails =
            found != failures_.end() && (found->second.contains(0) || found->second.contains(occurrence));
        log_->push_back(method + " " + arguments + (fails ? " FAILED" : ""));
        if (fails) {
            throw StoreError(10, "disk I/O error");
        }
    }

    // Must stay declared before inner_, which is built from it. Both use the same in-memory
    // database, so store() sees what the journal wrote.
    std::shared_ptr<Store> store_;
    StoreJournal inner_;
    std::vector<std::string>* log_;
    // Runs from the construction of the journal; clearing the log or calling failOn does not reset
    // it.
    std::map<std::string, int> calls_;
    std::map<std::string, std::set<int>> failures_;
};

/// A mover that answers from a script and logs "<name> <source> -> <destination>".
class ScriptedMover final : public FileMoving {
public:
    using Script = std::function<std::optional<MoveFailure>(const FileURL&, const FileURL&)>;

    ScriptedMover(std::string name, std::vector<std::string>& log, Script script)
        : name_(std::move(name)), log_(&log), script_(std::move(script)) {}

    // Logs before asking the script, so a refused move is recorded as well. An empty result means
    // the move succeeded. The log is held by pointer, which lets this const method append to it.
    std::optional<MoveFailure> move(const FileURL& source, const FileURL& destination) const override {
        log_->push_back(name_ + " " + source.path() + " -> " + destination.path());
        return script_(source, destination);
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
    Script script_;
};

} // namespace td::testing
