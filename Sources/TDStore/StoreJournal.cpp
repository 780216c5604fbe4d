// The journal of moves: batches and their operations, written before and after every move.

#include "TDStore/Store.hpp"
#include "TDStore/StoreError.hpp"

#include <array>
#include <uuid/uuid.h>

namespace td {
namespace {

// Set by the store itself: to SQLite, an UPDATE that matches no row is a success.
constexpr int missingRevertedOperation = 12;

std::string newBatchID() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // 32 hex digits, 4 hyphens and the terminating zero make 37. The returned string is built up
    // to that zero and leaves it out.
    std::array<char, 37> text{};
    uuid_unparse_upper(uuid, text.data());
    return text.data();
}

// Keeps an unknown value apart from a real 0: none is bound as NULL, 0 as the integer 0.
SQLValue optionalInteger(std::optional<std::int64_t> value) {
    return value ? SQLValue::integer(*value) : SQLValue::null();
}

// A status text that maps to no known status reads as failed instead of stopping the whole query.
OperationStatus statusOf(const Row& row) {
    return fromRawValue<OperationStatus>(row.requiredText("status")).value_or(OperationStatus::failed);
}

// Columns are looked up by name, so their order in the table does not matter to SELECT *. NULL in
// a nullable column stays none, while the required readers turn it into an empty text or 0.
OperationRow operationRow(const Row& row) {
    return OperationRow{
        .id = row.requiredInteger("id"),
        .batchID = row.requiredText("batch_id"),
        .seq = row.requiredInteger("seq"),
        .source = row.requiredText("source"),
        .destination = row.requiredText("destination"),
        .finalDestination = row.optionalText("final_destination"),
        .status = statusOf(row),
        .failureCode = row.optionalText("failure_code"),
        .failureDetail = row.optionalText("failure_detail"),
        .isData = row.flag("is_data"),
        .bytes = row.optionalInteger("bytes"),
        .reverts = row.optionalInteger("reverts"),
        .revertedBy = row.optionalInteger("reverted_by"),
        .updatedAt = row.time("updated_at"),
    };
}

std::vector<OperationRow> operationRows(const std::vector<Row>& rows) {
    std::vector<OperationRow> result;
    result.reserve(rows.size());
    for (const auto& row : rows) {
        result.push_back(operationRow(row));
    }
    return result;
}

} // namespace

// The batch has to be recorded before its operations: with foreign keys on, recordIntent fails for
// a batch id that has no row here.
std::string Store::beginBatch(const std::string& kind, const std::string& origin, Timestamp at) {
    const std::lock_guard lock(mutex_);
    std::string id = newBatchID();
    db_.run("INSERT INTO batches(id, created_at, kind, origin) VALUES (?, ?, ?, ?)",
            {SQLValue::text(id), SQLValue::real(secondsSince1970(at)), SQLValue::text(kind),
             SQLValue::text(origin)});
    return id;
}

std::int64_t Store::recordIntent(const std::string& batch, std::int64_t seq, const std::string& source,
                                 const std::string& destination, bool isData,
                                 std::optional<std::int64_t> bytes, std::optional<std::int64_t> reverts) {
    const std::lock_guard lock(mutex_);
    db_.run("INSERT INTO operations(batch_id, seq, source, destination, status, is_data, bytes, reverts, "
            "updated_at)\nVALUES (?, ?, ?, ?, 'intent', ?, ?, ?, ?)",
            {SQLValue::text(batch), SQLValue::integer(seq), SQLValue::text(source),
             SQLValue::text(destination), SQLValue::integer(isData ? 1 : 0), optionalInteger(bytes),
             optionalInteger(reverts), SQLValue::real(now())});
    // The last row id belongs to the connection, so it is read under the same lock as the insert;
    // otherwise another thread's insert could replace it. The id column is the row id itself.
    return db_.lastInsertRowID();
}

// The links reverts and reverted_by stay as they were. An id without a row changes nothing and
// raises no error.
void Store::retarget(std::int64_t id, const std::string& destination) {
    const std::lock_guard lock(mutex_);
    db_.run("UPDATE operations SET status = 'intent', destination = ?, final_destination = NULL,\n"
            "  failure_code = NULL, failure_detail = NULL, updated_at = ? WHERE id = ?",
            {SQLValue::text(destination), SQLValue::real(now()), SQLValue::integer(id)});
}

void Store::markDone(std::int64_t id, const std::string& finalDestination,
                     std::optional<std::int64_t> reverting) {
    const std::lock_guard lock(mutex_);
    // With id 9 and reverting 4, row 9 becomes done and row 4 gets reverted_by = 9 in one commit.
    // Without reverting, the early return leaves only the lambda, and the first update is
    // committed alone.
    db_.transaction([&] {
        db_.run("UPDATE operations SET status = 'done', final_destination = ?, updated_at = ? WHERE id = ?",
                {SQLValue::text(finalDestination), SQLValue::real(now()), SQLValue::integer(id)});
        if (!reverting) {
            return;
        }
        // The lock is already held and std::mutex is not recursive, so the public markReverted
        // cannot be called here.
        markRevertedLocked(*reverting, id);
        // The count is that of the latest statement, so nothing may run between the update and
        // this test. Throwing inside the transaction also takes back the done mark set above.
        if (db_.changes() != 1) {
            throw StoreError(missingRevertedOperation,
                             "Operation " + std::to_string(*reverting) + " to revert not found");
        }
    });
}

void Store::markFailed(std::int64_t id, const std::string& code, const std::optional<std::string>& detail) {
    const std::lock_guard lock(mutex_);
    db_.run("UPDATE operations SET status = 'failed', failure_code = ?, failure_detail = ?, updated_at = ? "
            "WHERE id = ?",
            {SQLValue::text(code), detail ? SQLValue::text(*detail) : SQLValue::null(), SQLValue::real(now()),
             SQLValue::integer(id)});
}

// Unlike markDone, this does not check that a row was changed, so an unknown id passes silently.
void Store::markReverted(std::int64_t id, std::int64_t by) {
    const std::lock_guard lock(mutex_);
    markRevertedLocked(id, by);
}

// The caller must hold mutex_. The foreign key on reverted_by requires that operation `by` exists.
void Store::markRevertedLocked(std::int64_t id, std::int64_t by) {
    db_.run("UPDATE operations SET reverted_by = ?, updated_at = ? WHERE id = ?",
            {SQLValue::integer(by), SQLValue::real(now()), SQLValue::integer(id)});
}

std::vector<BatchRow> Store::batches() {
    const std::lock_guard lock(mutex_);
    std::vector<BatchRow> result;
    // The batch id is a random UUID and says nothing about age, so SQLite's own rowid settles
    // equal times.
    for (const auto& row : db_.query("SELECT * FROM batches ORDER BY created_at DESC, rowid DESC")) {
        result.push_back(BatchRow{row.requiredText("id"), row.time("created_at"), row.requiredText("kind"),
                                  row.requiredText("origin")});
    }
    return result;
}

std::vector<OperationRow> Store::operations(const std::string& batch) {
    const std::lock_guard lock(mutex_);
    // The index on batch_id and seq is not unique, so two operations may share a seq; id then puts
    // the earlier inserted first.
    return operationRows(
        db_.query("SELECT * FROM operations WHERE batch_id = ? ORDER BY seq, id", {SQLValue::text(batch)}));
}

std::vector<OperationRow> Store::operations(OperationStatus status) {
    const std::lock_guard lock(mutex_);
    return operationRows(db_.query("SELECT * FROM operations WHERE status = ? ORDER BY id",
                                   {SQLValue::text(std::string(rawValue(status)))}));
}

std::int64_t Store::commits() {
    const std::lock_guard lock(mutex_);
    return db_.commits();
}

} // namespace td
