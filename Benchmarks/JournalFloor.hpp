#pragma once
// The floor that the journal is measured against: the same two durable commits per move (an
// intent row, then its done mark in a transaction) on a database of the store's schema, over
// SQLite's C API with the store's settings and with every statement, the transaction's own
// included, compiled once. Rows hold the same values as the journal's, times with fractions.

#include "TDStore/Store.hpp"

#include <chrono>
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
        check(sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr));
        check(sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr));
    }
    ~JournalFloor() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(update_);
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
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
        sqlite3_bind_double(insert_, 5, now());
        step(insert_);
        return sqlite3_last_insert_rowid(db_);
    }

    /// The done mark of row `id`, committed in a transaction.
    void done(std::int64_t id, const std::string& destination) {
        step(begin_);
        sqlite3_bind_text(update_, 1, destination.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_double(update_, 2, now());
        sqlite3_bind_int64(update_, 3, id);
        step(update_);
        step(commit_);
    }

private:
    /// Seconds since 1970, as the store writes its times.
    static double now() {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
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
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

} // namespace td::bench
