#include "TDStore/Database.hpp"

#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDStore/StoreError.hpp"

#include <filesystem>
#include <limits>
#include <sqlite3.h>

namespace td {
namespace {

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
        sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

SQLValue columnValue(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return SQLValue::integer(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return SQLValue::real(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
        return SQLValue::text(text != nullptr ? std::string(text, size) : std::string());
    }
    default:
        return SQLValue::null();
    }
}

Row readRow(sqlite3_stmt* statement) {
    Row row;
    const int count = sqlite3_column_count(statement);
    for (int index = 0; index < count; ++index) {
        const char* name = sqlite3_column_name(statement, index);
        row.values.insert_or_assign(name != nullptr ? std::string(name) : std::string(),
                                    columnValue(statement, index));
    }
    return row;
}

} // namespace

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
        sqlite3_close(connection);
        throw StoreError(result, message);
    }
    handle_.reset(connection);
    sqlite3_busy_timeout(handle_.get(), busyTimeoutMilliseconds);
}

Database::~Database() = default;

void Database::fail(int result) const {
    throw StoreError(result, sqlite3_errmsg(handle_.get()));
}

void Database::fail(int result, Statement& statement) const {
    StoreError error(result, sqlite3_errmsg(handle_.get()));
    statement.reset();
    throw error;
}

Database::Statement Database::prepare(std::string_view sql, const std::vector<SQLValue>& values) {
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw StoreError(SQLITE_TOOBIG, "statement too long");
    }
    sqlite3_stmt* compiled = nullptr;
    const int result =
        sqlite3_prepare_v2(handle_.get(), sql.data(), static_cast<int>(sql.size()), &compiled, nullptr);
    Statement statement(compiled);
    if (result != SQLITE_OK) {
        fail(result);
    }
    int index = 1;
    for (const auto& value : values) {
        bind(statement.get(), index++, value);
    }
    return statement;
}

std::vector<Row> Database::query(std::string_view sql, const std::vector<SQLValue>& values) {
    Statement statement = prepare(sql, values);
    std::vector<Row> rows;
    while (true) {
        const int result = sqlite3_step(statement.get());
        if (result == SQLITE_ROW) {
            rows.push_back(readRow(statement.get()));
        } else if (result == SQLITE_DONE) {
            return rows;
        } else {
            fail(result, statement);
        }
    }
}

void Database::run(std::string_view sql, const std::vector<SQLValue>& values) {
    Statement statement = prepare(sql, values);
    const int result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        fail(result, statement);
    }
}

void Database::execute(const std::string& sql) {
    const int result = sqlite3_exec(handle_.get(), sql.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        fail(result);
    }
}

void Database::transaction(const std::function<void()>& body) {
    execute("BEGIN IMMEDIATE");
    try {
        body();
        execute("COMMIT");
    } catch (...) {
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
