/*
 * Wraps one SQLite connection. `query` and `run` obtain a statement from `prepare`, bind values,
 * step it, and release it through a scope guard, so a throw cannot leave a kept statement mid-run.
 * `prepare` reuses a statement compiled earlier for the same text, or compiles a temporary one
 * once the cache is full. Failure codes end in `fail`, which reads the connection's latest message
 * and so must run before another SQLite call replaces it.
 */
#include "TDStore/Database.hpp"

#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDStore/StoreError.hpp"

#include <filesystem>
#include <limits>
#include <sqlite3.h>

namespace td {
namespace {

// How long SQLite keeps retrying a lock held by another connection before it reports busy.
constexpr int busyTimeoutMilliseconds = 5000;

void createFolderOf(const std::string& path) {
    const FileURL folder = FileURL(path).parent();
    if (const auto error = createFolders(folder.path())) {
        throw std::filesystem::filesystem_error("cannot create the database's folder", folder.path(), error);
    }
}

void bind(sqlite3_stmt* statement, int index, const SQLValue& value) {
    if (const auto* integer = value.integerValue()) {
        sqlite3_bind_int64(statement, index, *integer);
    } else if (const auto* real = value.realValue()) {
        sqlite3_bind_double(statement, index, *real);
    } else if (const auto* text = value.textValue()) {
        // The explicit size keeps embedded zero bytes, and `SQLITE_TRANSIENT` makes SQLite copy
        // the text, so the binding doesn't depend on the caller's string staying alive.
        sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void bindAll(sqlite3_stmt* statement, const std::vector<SQLValue>& values) {
    // SQLite numbers parameters from 1, whereas result columns in `readRow` start at 0.
    int index = 1;
    for (const auto& value : values) {
        bind(statement, index++, value);
    }
}

SQLValue columnValue(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return SQLValue::integer(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return SQLValue::real(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
        // Text is fetched before its size because this call may convert the value to UTF-8; the
        // byte count then describes the converted text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
        return SQLValue::text(text != nullptr ? std::string(text, size) : std::string());
    }
    // Blobs land here together with NULL, so a blob column reads as null.
    default:
        return SQLValue::null();
    }
}

Row readRow(sqlite3_stmt* statement) {
    Row row;
    const int count = sqlite3_column_count(statement);
    for (int index = 0; index < count; ++index) {
        const char* name = sqlite3_column_name(statement, index);
        // When two columns share a name the later one wins: `SELECT 1 AS a, 2 AS a` gives a row
        // with `a` = 2 only.
        row.values.insert_or_assign(name != nullptr ? std::string(name) : std::string(),
                                    columnValue(statement, index));
    }
    return row;
}

} // namespace

/// A statement bound for one call. A kept statement is reset and its bindings cleared when the
/// call ends, whether it succeeded or failed; a statement compiled for the call alone is finalized.
class Database::InUse {
public:
    explicit InUse(sqlite3_stmt* kept) noexcept : statement_(kept) {}
    // `statement_` is declared before `owned_`, so the raw pointer is read before the move empties
    // `owned`. Swapping the two members would break that.
    explicit InUse(Statement owned) noexcept : statement_(owned.get()), owned_(std::move(owned)) {}
    ~InUse() {
        if (!owned_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

    sqlite3_stmt* get() const noexcept { return statement_; }

private:
    sqlite3_stmt* statement_;
    Statement owned_;
};

void Database::Finalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

void Database::Closer::operator()(sqlite3* connection) const noexcept {
    sqlite3_close(connection);
}

Database::Database(const std::string& path) {
    if (path != ":memory:") {
        createFolderOf(path);
    }
    sqlite3* connection = nullptr;
    const int result =
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = connection != nullptr ? sqlite3_errmsg(connection) : "open failed";
        // SQLite can hand out a connection even when opening fails, and it must still be closed.
        // The message is copied first because it belongs to that connection.
        sqlite3_close(connection);
        throw StoreError(result, message);
    }
    handle_.reset(connection);
    sqlite3_busy_timeout(handle_.get(), busyTimeoutMilliseconds);
    // SQLite calls the hook at each commit; returning 0 lets the commit go on, while any other
    // value would turn it into a rollback. The hook holds the address of `commits_`, so the object
    // must stay where it is, which the deleted copy operations ensure.
    sqlite3_commit_hook(
        handle_.get(),
        [](void* counter) {
            ++*static_cast<std::int64_t*>(counter);
            return 0;
        },
        &commits_);
}

// Members are destroyed in reverse order, so the kept statements are finalized before `handle_`
// closes. `sqlite3_close` refuses to close a connection that still has statements.
Database::~Database() = default;

void Database::fail(int result) const {
    throw StoreError(result, sqlite3_errmsg(handle_.get()));
}

Database::Statement Database::compile(std::string_view sql, unsigned flags) {
    // SQLite takes the length as an `int`, and a negative one would mean "read up to the
    // terminator", which a `string_view` need not have.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw StoreError(SQLITE_TOOBIG, "statement too long");
    }
    sqlite3_stmt* compiled = nullptr;
    const int result = sqlite3_prepare_v3(handle_.get(), sql.data(), static_cast<int>(sql.size()), flags,
                                          &compiled, nullptr);
    Statement statement(compiled);
    if (result != SQLITE_OK) {
        fail(result);
    }
    return statement;
}

sqlite3_stmt* Database::kept(std::string_view sql) {
    if (const auto found = statements_.find(sql); found != statements_.end()) {
        return found->second.get();
    }
    // Nothing is evicted: the first 64 distinct texts keep their places, and null tells `prepare`
    // to compile for this call alone.
    if (statements_.size() >= maximumKeptStatements) {
        return nullptr;
    }
    // Compiling comes before the insertion, so a text that fails to compile leaves no entry
    // behind.
    Statement statement = compile(sql, SQLITE_PREPARE_PERSISTENT);
    return statements_.emplace(std::string(sql), std::move(statement)).first->second.get();
}

Database::InUse Database::prepare(std::string_view sql) {
    sqlite3_stmt* statement = kept(sql);
    return statement != nullptr ? InUse(statement) : InUse(compile(sql, 0));
}

std::vector<Row> Database::query(std::string_view sql, const std::vector<SQLValue>& values) {
    const InUse statement = prepare(sql);
    bindAll(statement.get(), values);
    std::vector<Row> rows;
    while (true) {
        const int result = sqlite3_step(statement.get());
        if (result == SQLITE_ROW) {
            rows.push_back(readRow(statement.get()));
        } else if (result == SQLITE_DONE) {
            return rows;
        } else {
            fail(result);
        }
    }
}

void Database::run(std::string_view sql, const std::vector<SQLValue>& values) {
    const InUse statement = prepare(sql);
    bindAll(statement.get(), values);
    const int result = sqlite3_step(statement.get());
    // A row counts as success too; the guard then resets or finalizes the statement, ending it
    // with further rows unread.
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        fail(result);
    }
}

void Database::step(std::string_view sql) {
    run(sql, {});
}

void Database::execute(const std::string& sql) {
    const int result = sqlite3_exec(handle_.get(), sql.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        fail(result);
    }
}

void Database::transaction(const std::function<void()>& body) {
    // Taking the write lock at once puts the wait for other writers before `body` runs. This
    // stands outside the `try` because a nested call fails here, and a rollback would then undo
    // the outer transaction.
    step("BEGIN IMMEDIATE");
    try {
        body();
        step("COMMIT");
    } catch (...) {
        // Called directly with its result ignored, so that a failing rollback, for instance when
        // SQLite has already rolled back by itself, can't replace the exception being rethrown. It
        // also covers a failed COMMIT, which can leave the transaction open.
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int Database::changes() const noexcept {
    return sqlite3_changes(handle_.get());
}

std::int64_t Database::lastInsertRowID() const noexcept {
    return sqlite3_last_insert_rowid(handle_.get());
}

} // namespace td
