/*
 * Checks the SQLite wrapper against real databases, in memory where nothing has to reach the disk
 * and in a temporary folder otherwise. Statements go in through execute for scripts, run for one
 * statement with bound values, and query for rows, which come back as values keyed by column name.
 * SQLite's failures surface as StoreError with its code and text, and transaction undoes its whole
 * body when that throws. The last two tests cover Row and SQLValue alone, without a database.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDStore/Database.hpp"
#include "TDStore/StoreError.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace td {
namespace {

namespace fs = std::filesystem;

TEST(Database, OpeningCreatesMissingFoldersButNotForMemory) {
    const testing::TemporaryFolder temporary;
    // Neither a nor a/b exists yet, so both have to be made before SQLite can create the file.
    const FileURL file = temporary / "a/b/library.sqlite";
    Database database(file.path());
    database.execute("CREATE TABLE t(x)");
    EXPECT_TRUE(fs::is_regular_file(file.path()));

    Database memory(":memory:");
    memory.execute("CREATE TABLE t(x)");
    // Taken for an ordinary path, the name would leave a file called ":memory:" in the working
    // directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST(Database, FolderThatCannotBeMadeFailsWithTheFileSystemError) {
    const testing::TemporaryFolder temporary;
    // A plain file stands where the parent folder would have to be, so making the folder fails
    // before SQLite is involved. That is why the error is the file system's and not a StoreError.
    temporary.writeFile("blocker", "a file, not a folder");
    EXPECT_THROW(Database((temporary / "blocker/library.sqlite").path()), fs::filesystem_error);
}

TEST(Database, FileThatIsNoDatabaseFailsWithSQLitesError) {
    const testing::TemporaryFolder temporary;
    const FileURL folder = temporary.makeFolder("folder.sqlite");
    // The query is inside the block as well, so the failure may come either on opening or on the
    // first read.
    try {
        Database database(folder.path());
        database.query("SELECT * FROM sqlite_master");
        FAIL() << "a folder opened as a database";
    } catch (const StoreError& error) {
        EXPECT_NE(error.code(), 0);
        EXPECT_FALSE(error.message().empty());
    }
}

TEST(Database, ValuesBindAndReadBackByKind) {
    Database database(":memory:");
    database.execute("CREATE TABLE t(i, r, s, n, b)");
    // The text holds SQL of its own and has to come back unchanged, which shows that values are
    // bound and not pasted into the statement. The BLOB is written as a literal in the SQL.
    database.run(
        "INSERT INTO t VALUES (?, ?, ?, ?, x'00ff')",
        {SQLValue::integer(-7), SQLValue::real(2.5), SQLValue::text("café; DROP TABLE t"), SQLValue::null()});
    const auto rows = database.query("SELECT * FROM t");
    ASSERT_EQ(rows.size(), 1U);
    const auto& values = rows[0].values;
    EXPECT_EQ(values.at("i"), SQLValue::integer(-7));
    EXPECT_EQ(values.at("r"), SQLValue::real(2.5));
    EXPECT_EQ(values.at("s"), SQLValue::text("café; DROP TABLE t"));
    EXPECT_EQ(values.at("n"), SQLValue::null());
    EXPECT_EQ(values.at("b"), SQLValue::null()) << "a BLOB reads as null";
    EXPECT_TRUE(database.query("SELECT * FROM t WHERE i = ?", {SQLValue::integer(8)}).empty());
    // A parameter without a value stays NULL.
    EXPECT_EQ(database.query("SELECT ? AS a, ? AS b", {SQLValue::integer(1)})[0].values.at("b"),
              SQLValue::null());
}

TEST(Database, LaterColumnOfTheSameNameWins) {
    Database database(":memory:");
    const auto rows = database.query("SELECT 1 AS x, 'two' AS x");
    ASSERT_EQ(rows.size(), 1U);
    // Values are keyed by column name, so two columns called x leave a single entry. Queries that
    // join tables need aliases to keep both.
    EXPECT_EQ(rows[0].values.size(), 1U);
    EXPECT_EQ(rows[0].values.at("x"), SQLValue::text("two"));
}

TEST(Database, RunSucceedsOnAStatementThatYieldsRows) {
    Database database(":memory:");
    // Rows are no failure for run, which returns none of them.
    EXPECT_NO_THROW(database.run("SELECT 1 UNION ALL SELECT 2"));
    EXPECT_NO_THROW(database.run("PRAGMA user_version"));
}

TEST(Database, FailuresCarrySQLitesCodeAndText) {
    Database database(":memory:");
    database.execute("CREATE TABLE t(x NOT NULL)");
    // Turns a thrown StoreError into a value, so that code and text can be compared in one step. A
    // call that does not fail gives code 0, which matches none of the expected errors.
    const auto errorOf = [](auto&& call) -> StoreError {
        try {
            call();
        } catch (const StoreError& error) {
            return error;
        }
        return StoreError(0, "no failure");
    };
    EXPECT_EQ(errorOf([&] { database.query("SELECT * FROM missing"); }),
              StoreError(1, "no such table: missing"));
    // 19 is SQLite's primary code for any broken constraint; which one it was shows only in the
    // text.
    EXPECT_EQ(errorOf([&] { database.run("INSERT INTO t VALUES (?)", {SQLValue::null()}); }),
              StoreError(19, "NOT NULL constraint failed: t.x"));
    EXPECT_EQ(errorOf([&] { database.execute("NOT SQL"); }), StoreError(1, "near \"NOT\": syntax error"));
}

TEST(Database, ScriptStopsAtItsFailingStatement) {
    Database database(":memory:");
    // The second CREATE TABLE a fails. The script is not wrapped in a transaction, so a and b,
    // made before it, remain, and c after it is not reached.
    EXPECT_THROW(
        database.execute("CREATE TABLE a(x); CREATE TABLE b(x); CREATE TABLE a(x); CREATE TABLE c(x)"),
        StoreError);
    const auto tables = database.query("SELECT name FROM sqlite_master ORDER BY name");
    ASSERT_EQ(tables.size(), 2U);
    EXPECT_EQ(tables[0].requiredText("name"), "a");
    EXPECT_EQ(tables[1].requiredText("name"), "b");
}

TEST(Database, FailingTransactionLeavesEverythingAsBefore) {
    const testing::TemporaryFolder temporary;
    Database database((temporary / "t.sqlite").path());
    database.execute("CREATE TABLE t(x); INSERT INTO t VALUES (1)");
    try {
        // The body adds a row and a table before its last statement fails, so both data and schema
        // changes have to be undone.
        database.transaction([&] {
            database.run("INSERT INTO t VALUES (2)");
            database.execute("CREATE TABLE u(x)");
            database.run("INSERT INTO missing VALUES (3)");
        });
        FAIL() << "the body's failure was swallowed";
    } catch (const StoreError& error) {
        EXPECT_EQ(error, StoreError(1, "no such table: missing")) << "the body's error, not a rollback's";
    }
    // Only the row from before the transaction is left, so the commit further down brings the
    // count to 2.
    EXPECT_EQ(database.query("SELECT * FROM t").size(), 1U);
    EXPECT_TRUE(database.query("SELECT * FROM sqlite_master WHERE name = 'u'").empty());
    // The connection is usable again: the next transaction commits.
    database.transaction([&] { database.run("INSERT INTO t VALUES (4)"); });
    EXPECT_EQ(database.query("SELECT * FROM t").size(), 2U);
}

TEST(Database, ChangesAndLastInsertRowID) {
    Database database(":memory:");
    database.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, x)");
    database.run("INSERT INTO t(x) VALUES (1)");
    database.run("INSERT INTO t(x) VALUES (1)");
    // The primary key was left out, so SQLite numbered the rows 1 and 2.
    EXPECT_EQ(database.lastInsertRowID(), 2);
    database.run("UPDATE t SET x = 2 WHERE x = 1");
    EXPECT_EQ(database.changes(), 2);
    database.run("UPDATE t SET x = 3 WHERE id = 99");
    // An update that matches no row resets the count to 0 instead of leaving the 2 of the
    // statement before.
    EXPECT_EQ(database.changes(), 0);
}

TEST(Database, KeptStatementsStartCleanOnEveryCall) {
    Database database(":memory:");
    database.execute("CREATE TABLE t(x NOT NULL UNIQUE)");
    // The tests below pass the same text each time, so a statement kept from an earlier call can
    // be used again with whatever state that call left behind.
    const std::string insert = "INSERT INTO t VALUES (?)";
    database.run(insert, {SQLValue::integer(1)});
    EXPECT_THROW(database.run(insert, {SQLValue::integer(1)}), StoreError);
    // A failed call leaves no binding behind: the missing value is NULL, not the last one.
    EXPECT_THROW(database.run(insert), StoreError);
    database.run(insert, {SQLValue::integer(2)});
    // A query stopped by a failure, then asked again, reads from the start.
    const std::string select = "SELECT x FROM t WHERE x >= ? ORDER BY x";
    EXPECT_EQ(database.query(select, {SQLValue::integer(1)}).size(), 2U);
    // Repeats the text with a higher bound: the first call gave the rows 1 and 2, this one only 2,
    // so the old value must not linger.
    EXPECT_EQ(database.query(select, {SQLValue::integer(2)}).size(), 1U);
    // More distinct statements than are kept still run, the first ones kept all the while.
    for (std::size_t i = 0; i < Database::maximumKeptStatements + 8; ++i) {
        EXPECT_EQ(database.query("SELECT " + std::to_string(i) + " AS n")[0].values.at("n"),
                  SQLValue::integer(static_cast<std::int64_t>(i)));
    }
    EXPECT_EQ(database.query(select, {SQLValue::integer(0)}).size(), 2U);
    // The schema changes under a kept statement: it is compiled again.
    database.execute("ALTER TABLE t ADD COLUMN y DEFAULT 5");
    // The same text gives x and y here and x, y and z after the next change, so the column count
    // may not be remembered from when the statement was first compiled.
    EXPECT_EQ(database.query("SELECT * FROM t WHERE x = ?", {SQLValue::integer(2)})[0].values.size(), 2U);
    database.execute("ALTER TABLE t ADD COLUMN z DEFAULT 6");
    EXPECT_EQ(database.query("SELECT * FROM t WHERE x = ?", {SQLValue::integer(2)})[0].values.size(), 3U);
}

TEST(Database, CountsCommittedTransactionsOnly) {
    const testing::TemporaryFolder temporary;
    Database database((temporary / "t.sqlite").path());
    database.execute("CREATE TABLE t(x)");
    // Creating the table has already committed, so the checks use the difference from this point.
    const std::int64_t before = database.commits();
    database.run("INSERT INTO t VALUES (1)");
    database.transaction([&] {
        database.run("INSERT INTO t VALUES (2)");
        database.run("INSERT INTO t VALUES (3)");
    });
    EXPECT_EQ(database.commits() - before, 2) << "one autocommitted statement and one transaction";
    // The first insert succeeds inside the transaction and is undone with it, so the count must
    // stay at 2. The plain query after it adds nothing either.
    EXPECT_THROW(database.transaction([&] {
        database.run("INSERT INTO t VALUES (4)");
        database.run("INSERT INTO missing VALUES (5)");
    }),
                 StoreError);
    (void)database.query("SELECT * FROM t");
    EXPECT_EQ(database.commits() - before, 2) << "a rolled-back transaction commits nothing";
}

TEST(Row, ReadersFallBackToTheirDefaults) {
    const Row row{{{"int1", SQLValue::integer(1)},
                   {"int2", SQLValue::integer(2)},
                   {"int0", SQLValue::integer(0)},
                   {"real", SQLValue::real(86400.0)},
                   {"day", SQLValue::integer(86400)},
                   {"text", SQLValue::text("1")},
                   {"null", SQLValue::null()}}};
    EXPECT_EQ(row.requiredText("text"), "1");
    // The readers do not convert between kinds: an integer read as text gives an empty string, and
    // a real or a text read as an integer gives 0, even when the text is "1".
    EXPECT_EQ(row.requiredText("int1"), "");
    EXPECT_EQ(row.optionalText("null"), std::nullopt);
    EXPECT_EQ(row.optionalText("missing"), std::nullopt);
    EXPECT_EQ(row.requiredInteger("int2"), 2);
    EXPECT_EQ(row.requiredInteger("real"), 0);
    EXPECT_EQ(row.requiredInteger("text"), 0);
    EXPECT_EQ(row.optionalInteger("null"), std::nullopt);
    // A stored 0 is a value and stays distinct from the missing one above.
    EXPECT_EQ(row.optionalInteger("int0"), 0);
    EXPECT_TRUE(row.flag("int1"));
    // Only the integer 1 sets a flag; 2 does not, nor does the text "1".
    for (const char* column : {"int0", "int2", "real", "text", "null", "missing"}) {
        EXPECT_FALSE(row.flag(column)) << column;
    }
    // Times are the exception: they accept both an integer and a real number of seconds, and 86400
    // gives the same moment from either. Any other kind falls back to 0, the start of 1970.
    EXPECT_EQ(row.time("day"), row.time("real"));
    EXPECT_EQ(secondsSince1970(row.time("day")), 86400.0);
    EXPECT_EQ(secondsSince1970(row.time("text")), 0.0);
    EXPECT_EQ(secondsSince1970(row.time("missing")), 0.0);
}

TEST(SQLValue, EqualityIsByKindAndPayload) {
    // The same number in two kinds is not equal, so a test has to expect the kind that was stored.
    EXPECT_NE(SQLValue::integer(1), SQLValue::real(1.0));
    EXPECT_NE(SQLValue::text("1"), SQLValue::integer(1));
    EXPECT_EQ(SQLValue::null(), SQLValue());
    // Real values compare as floating-point numbers do, so NaN is not even equal to itself.
    EXPECT_NE(SQLValue::real(std::nan("")), SQLValue::real(std::nan("")));
}

} // namespace
} // namespace td
