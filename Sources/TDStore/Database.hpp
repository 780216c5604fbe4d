#pragma once
// One connection to one SQLite database file: scripts, single statements with bound values,
// result rows by column name, and transactions. Every SQLite failure becomes a `StoreError`.
// Each statement is compiled once per connection and kept for reuse. Not safe for concurrent
// use: its owner serialises the calls.

#include "TDStore/Row.hpp"
#include "TDStore/SQLValue.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace td {

class Database {
public:
    /// Opens (and creates) the database at `path` (a file path or ":memory:"), creating the folder
    /// that holds it first. A folder that cannot be created fails with the file system's error
    /// (`std::filesystem::filesystem_error`); SQLite's failures are `StoreError`.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Every row of one statement, in SQLite's order.
    std::vector<Row> query(std::string_view sql, const std::vector<SQLValue>& values = {});
    /// Steps one statement once; a row it yields is not read.
    void run(std::string_view sql, const std::vector<SQLValue>& values = {});
    /// Runs a script of statements separated by ";"; statements before a failing one stay done.
    void execute(const std::string& sql);
    /// Runs `body` between BEGIN IMMEDIATE and COMMIT; rolls back and rethrows when either fails.
    void transaction(const std::function<void()>& body);

    /// Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    int changes() const noexcept;
    /// The row id of the last successful INSERT on this connection.
    std::int64_t lastInsertRowID() const noexcept;
    /// The transactions this connection has committed since it was opened, each one written to
    /// the disk (an autocommitted statement counts as one).
    std::int64_t commits() const noexcept { return commits_; }

    /// Statements kept for reuse at most; others are compiled for each call.
    static constexpr std::size_t maximumKeptStatements = 64;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;
    struct Closer {
        void operator()(sqlite3* connection) const noexcept;
    };
    class InUse;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    InUse prepare(std::string_view sql);
    sqlite3_stmt* kept(std::string_view sql);
    Statement compile(std::string_view sql, unsigned flags);
    void step(std::string_view sql);
    [[noreturn]] void fail(int result) const;

    std::unique_ptr<sqlite3, Closer> handle_;
    /// Compiled statements by their text; finalized before the connection closes.
    std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> statements_;
    std::int64_t commits_ = 0;
};

} // namespace td
