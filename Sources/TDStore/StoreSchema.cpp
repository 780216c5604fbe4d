/*
 * Holds the SQL scripts that Store::migrate runs in order inside one transaction, the second
 * building on a database that already has the first.
 */
#include "TDStore/StoreSchema.hpp"

namespace td::StoreSchema {

// The CREATE statements fail if a table is already there, so the script may run only while
// user_version is below 1. In operations, reverts and reverted_by refer to rows of the same table.
const std::string_view version1 =
    "CREATE TABLE batches(id TEXT PRIMARY KEY, created_at REAL NOT NULL, kind TEXT NOT NULL, "
    "origin TEXT NOT NULL);\n"
    "CREATE TABLE operations(id INTEGER PRIMARY KEY, batch_id TEXT NOT NULL REFERENCES batches(id), "
    "seq INTEGER NOT NULL, source TEXT NOT NULL, destination TEXT NOT NULL, final_destination TEXT, "
    "status TEXT NOT NULL CHECK(status IN ('intent','done','failed')), failure_code TEXT, "
    "failure_detail TEXT, is_data INTEGER NOT NULL DEFAULT 0, bytes INTEGER, "
    "reverts INTEGER REFERENCES operations(id), reverted_by INTEGER REFERENCES operations(id), "
    "updated_at REAL NOT NULL);\n"
    "CREATE INDEX operations_batch ON operations(batch_id, seq);\n"
    "CREATE INDEX operations_status ON operations(status);\n"
    "CREATE TABLE scans(id INTEGER PRIMARY KEY, at REAL NOT NULL, files INTEGER NOT NULL, "
    "brands INTEGER NOT NULL);\n"
    "CREATE TABLE sizes(path TEXT PRIMARY KEY, mtime REAL NOT NULL, bytes INTEGER NOT NULL);\n"
    "CREATE TABLE ignored_issues(id TEXT PRIMARY KEY, kind TEXT NOT NULL, at REAL NOT NULL);";

// Each table has product_id as its primary key, so a product has at most one row in each; the
// store's OR REPLACE and OR IGNORE inserts depend on that.
const std::string_view version2 =
    "CREATE TABLE manual_versions(product_id TEXT PRIMARY KEY, version TEXT NOT NULL, at REAL NOT NULL);\n"
    "CREATE TABLE skipped_versions(product_id TEXT PRIMARY KEY, version TEXT NOT NULL, at REAL NOT NULL);\n"
    "CREATE TABLE submitted(product_id TEXT PRIMARY KEY, at REAL NOT NULL);";

} // namespace td::StoreSchema
