#pragma once
// The floor that the journal is measured against: the same two durable commits per move (an
// intent row, then its done mark in a transaction) on a database of the store's schema, over
// SQLite's C API with the store's settings and with statements compiled once.

#include "TDStore/Store.hpp"

#include <cstdint>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace td::bench {

class JournalFloor {
public:
    /// Creates the database at `path` through the store (schema and one batch), then opens it.
    explicit JournalFloor(const std::string& path) {
        Store(path).beginBatch("moveToUnused", "{}", timestampFromSeconds(0));
        check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr));
        check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;",
                           nullptr, nullptr, nullptr));
        check(
            sqlite3_prepare_v2(db_,
                               "INSERT INTO operations(batch_id, seq, source, destination, status, is_data, "
                               "bytes, reverts, updated_at) VALUES ((SELECT id FROM batches), ?, ?, ?, "
                               "'intent', 0, ?, NULL, ?)",
                               -1, &insert_, nullptr));
        check(sqlite3_prepare_v2(
            db_, "UPDATE operations SET status = 'done', final_destination = ?, updated_at = ? WHERE id = ?",
            -1, &update_, nullptr));
    }
    ~JournalFloor() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(update_);
        sqlite3_close(db_);
    }
    JournalFloor(const JournalFloor&) = delete;
    JournalFloor& operator=(const JournalFloor&) = delete;

    /// The intent row, committed on its own; its row id.
    std::int64_t intent(std::int64_t seq, const std::string& source, const std::string& destination,
                        std::optional<std::int64_t> bytes) {
        sqlite3_bind_int64(insert_, 1, seq);
        sqlite3_bind_text(insert_, 2, source.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 3, destination.c_str(), -1, SQLITE_STATIC);
        if (bytes) {
            sqlite3_bind_int64(insert_, 4, *bytes);
        } else {
            sqlite3_bind_null(insert_, 4);
        }
        sqlite3_bind_double(insert_, 5, 1.0);
        step(insert_);
        return sqlite3_last_insert_rowid(db_);
    }

    /// The done mark of row `id`, committed in a transaction.
    void done(std::int64_t id, const std::string& destination) {
        check(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        sqlite3_bind_text(update_, 1, destination.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_double(update_, 2, 2.0);
        sqlite3_bind_int64(update_, 3, id);
        step(update_);
        check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr));
    }

private:
    void check(int result) const {
        if (result != SQLITE_OK) {
            throw std::runtime_error(db_ != nullptr ? sqlite3_errmsg(db_)
                                                    : "cannot open the floor's database");
        }
    }
    void step(sqlite3_stmt* statement) const {
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (result != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
};

} // namespace td::bench
