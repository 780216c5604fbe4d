/*
 * Checks what opening a Store does to a database file, depending on the schema version the file
 * carries: create everything, add what is lacking, leave it alone, or fail without a change. Files
 * are prepared through a plain Database or an earlier Store, and the outcome is read by objects
 * and userVersion over connections of their own. Schema statements are compared as text and in
 * creation order, so even a change of spacing in a script fails here. The last tests cover the
 * default path and the move of the former folder.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDStore/Store.hpp"
#include "TDStore/StoreError.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

namespace fs = std::filesystem;

// The schema objects exactly as SQLite keeps their text.
const std::vector<std::vector<std::string>> version1Objects = {
    {"table", "batches",
     "CREATE TABLE batches(id TEXT PRIMARY KEY, created_at REAL NOT NULL, kind TEXT NOT NULL, origin TEXT "
     "NOT "
     "NULL)"},
    {"table", "operations",
     "CREATE TABLE operations(id INTEGER PRIMARY KEY, batch_id TEXT NOT NULL REFERENCES batches(id), seq "
     "INTEGER "
     "NOT NULL, source TEXT NOT NULL, destination TEXT NOT NULL, final_destination TEXT, status TEXT NOT "
     "NULL "
     "CHECK(status IN ('intent','done','failed')), failure_code TEXT, failure_detail TEXT, is_data INTEGER "
     "NOT "
     "NULL DEFAULT 0, bytes INTEGER, reverts INTEGER REFERENCES operations(id), reverted_by INTEGER "
     "REFERENCES "
     "operations(id), updated_at REAL NOT NULL)"},
    {"index", "operations_batch", "CREATE INDEX operations_batch ON operations(batch_id, seq)"},
    {"index", "operations_status", "CREATE INDEX operations_status ON operations(status)"},
    {"table", "scans",
     "CREATE TABLE scans(id INTEGER PRIMARY KEY, at REAL NOT NULL, files INTEGER NOT NULL, brands INTEGER "
     "NOT "
     "NULL)"},
    {"table", "sizes",
     "CREATE TABLE sizes(path TEXT PRIMARY KEY, mtime REAL NOT NULL, bytes INTEGER NOT NULL)"},
    {"table", "ignored_issues",
     "CREATE TABLE ignored_issues(id TEXT PRIMARY KEY, kind TEXT NOT NULL, at REAL NOT NULL)"},
};

// Kept apart from the first list because a file at version 1 must gain exactly these tables, in
// this order.
const std::vector<std::vector<std::string>> version2Objects = {
    {"table", "manual_versions",
     "CREATE TABLE manual_versions(product_id TEXT PRIMARY KEY, version TEXT NOT NULL, at REAL NOT NULL)"},
    {"table", "skipped_versions",
     "CREATE TABLE skipped_versions(product_id TEXT PRIMARY KEY, version TEXT NOT NULL, at REAL NOT NULL)"},
    {"table", "submitted", "CREATE TABLE submitted(product_id TEXT PRIMARY KEY, at REAL NOT NULL)"},
};

// The first list is taken by value, so the copy is extended and the shared constant stays as it
// is.
std::vector<std::vector<std::string>> concatenated(std::vector<std::vector<std::string>> a,
                                                   const std::vector<std::vector<std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The schema objects that SQLite lists, in creation order, without its automatic indexes.
std::vector<std::vector<std::string>> objects(const std::string& path) {
    Database database(path);
    std::vector<std::vector<std::string>> result;
    for (const auto& row : database.query("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                          "ORDER BY rowid")) {
        // Type, name and text, in the same layout as the expected lists, so the two compare
        // directly.
        result.push_back({row.requiredText("type"), row.requiredText("name"), row.requiredText("sql")});
    }
    return result;
}

std::int64_t userVersion(const std::string& path) {
    Database database(path);
    return database.query("PRAGMA user_version")[0].requiredInteger("user_version");
}

class StoreOpeningTest : public ::testing::Test {
protected:
    /// A database file prepared by a plain connection.
    std::string prepared(const std::string& script) const {
        // The connection is local and ends with this function, before the test opens a store on
        // the same file. The script may hold several statements.
        Database database(path);
        database.execute(script);
        return path;
    }

    testing::TemporaryFolder temporary;
    const std::string path = (temporary / "Library/library.sqlite").path();
};

TEST_F(StoreOpeningTest, NewFileGetsBothScriptsVerbatimAndVersionTwo) {
    { const Store store(path); }
    EXPECT_EQ(objects(path), concatenated(version1Objects, version2Objects));
    EXPECT_EQ(userVersion(path), 2);
    Database database(path);
    // Write-ahead logging is a property kept in the file, so a later connection still reports it
    // after the store is closed.
    EXPECT_EQ(database.query("PRAGMA journal_mode")[0].requiredText("journal_mode"), "wal");
}

// The upgrade has to run on top of existing tables and keep their rows, which the scan inserted
// below proves.
TEST_F(StoreOpeningTest, VersionOneGetsOnlyTheVersionTwoTables) {
    Database setup(path);
    for (const auto& object : version1Objects) {
        // Index 2 is the SQL text of the object.
        setup.execute(object[2]);
    }
    // The version has to be set here: left at 0, the file would be treated as new and its tables
    // would clash with the first script.
    setup.execute("INSERT INTO scans(at, files, brands) VALUES (5, 6, 7); PRAGMA user_version = 1");
    {
        Store store(path);
        EXPECT_EQ(store.scans(), (std::vector<ScanRow>{{timestampFromSeconds(5), 6, 7}}));
    }
    EXPECT_EQ(objects(path), concatenated(version1Objects, version2Objects));
    EXPECT_EQ(userVersion(path), 2);
}

// Neither a file at version 2 nor one at the higher version 5 is touched. The single foreign table
// shows that no schema object is added, and opening still succeeds.
TEST_F(StoreOpeningTest, VersionsAboveOneAreLeftAlone) {
    for (const int version : {2, 5}) {
        // A folder for each version keeps the second round from meeting the first round's file.
        const testing::TemporaryFolder folder;
        const std::string file = (folder / "library.sqlite").path();
        {
            Database setup(file);
            setup.execute("CREATE TABLE own(x); PRAGMA user_version = " + std::to_string(version));
        }
        { const Store store(file); }
        EXPECT_EQ(objects(file),
                  (std::vector<std::vector<std::string>>{{"table", "own", "CREATE TABLE own(x)"}}))
            << "version " << version;
        EXPECT_EQ(userVersion(file), version);
    }
}

// Version 0 makes the store run its first script, which stops at the table that already exists.
// The file must keep its own table, its row and its version, with nothing left of the attempt.
TEST_F(StoreOpeningTest, VersionZeroHoldingATableFailsAndStaysUnchanged) {
    prepared("CREATE TABLE batches(id TEXT); INSERT INTO batches VALUES ('kept')");
    try {
        const Store store(path);
        FAIL() << "opened a file whose tables clash with the schema";
    } catch (const StoreError& error) {
        EXPECT_EQ(error, StoreError(1, "table batches already exists"));
    }
    EXPECT_EQ(objects(path),
              (std::vector<std::vector<std::string>>{{"table", "batches", "CREATE TABLE batches(id TEXT)"}}));
    EXPECT_EQ(userVersion(path), 0);
    Database database(path);
    EXPECT_EQ(database.query("SELECT id FROM batches")[0].requiredText("id"), "kept");
}

// SQLite leaves foreign keys off by default and the setting belongs to the connection, so it has
// to be switched on each time a store opens.
TEST_F(StoreOpeningTest, ForeignKeysAreEnforced) {
    Store store(path);
    EXPECT_THROW(store.recordIntent("no such batch", 0, "/a", "/b", false, std::nullopt, std::nullopt),
                 StoreError);
    EXPECT_TRUE(store.operations(OperationStatus::intent).empty());
}

// A database in memory cannot use write-ahead logging, so opening must accept that the journal
// mode stays different.
TEST_F(StoreOpeningTest, MemoryDatabaseOpensWithoutWriteAheadLog) {
    Store store(":memory:");
    store.recordScan(timestampFromSeconds(1), 2, 3);
    EXPECT_EQ(store.scans().size(), 1U);
}

TEST(StoreLocation, DefaultPathIsInApplicationSupport) {
    EXPECT_EQ(Store::defaultPath(FileURL("/Users/a")),
              "/Users/a/Library/Application Support/Tandrel/library.sqlite");
}

// The temporary folder plays the part of the user's home. It is declared first because both paths
// are derived from it.
class LegacyFolderTest : public ::testing::Test {
protected:
    testing::TemporaryFolder home;
    const FileURL legacy = home / "Library/Application Support/Velloran";
    const FileURL current = home / "Library/Application Support/Tandrel";
};

TEST_F(LegacyFolderTest, OnlyTheFormerFolderIsMovedToTheCurrentName) {
    {
        // The block closes this store before its folder is moved.
        Store former(legacy.appending("library.sqlite").path());
        former.recordScan(timestampFromSeconds(9), 1, 1);
    }
    Store::migrateLegacyFolder(home.url());
    EXPECT_FALSE(fs::exists(legacy.path()));
    Store store(Store::defaultPath(home.url()));
    // One scan shows that the former database itself was moved. A newly created one would have
    // none.
    EXPECT_EQ(store.scans().size(), 1U);
}

// When both folders exist, nothing is moved, merged or deleted. The contents differ in length on
// purpose: "current" has 7 bytes and "former" 6, so the size tells whether the file was
// overwritten.
TEST_F(LegacyFolderTest, BothFoldersStayWhenBothExist) {
    home.writeFile("Library/Application Support/Velloran/library.sqlite", "former");
    home.writeFile("Library/Application Support/Tandrel/library.sqlite", "current");
    Store::migrateLegacyFolder(home.url());
    EXPECT_TRUE(fs::exists(legacy.appending("library.sqlite").path()));
    EXPECT_EQ(fs::file_size(current.appending("library.sqlite").path()), 7U);
}

// With nothing to move, the call creates no folder either. Opening the store afterwards creates
// the missing folders along with the file.
TEST_F(LegacyFolderTest, NeitherFolderMeansNothingUntilTheStoreOpens) {
    Store::migrateLegacyFolder(home.url());
    EXPECT_FALSE(fs::exists(current.path()));
    EXPECT_FALSE(fs::exists(legacy.path()));
    { const Store store(Store::defaultPath(home.url())); }
    EXPECT_TRUE(fs::is_regular_file(Store::defaultPath(home.url())));
}

} // namespace
} // namespace td
