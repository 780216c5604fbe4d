// Scans, the size cache, ignored issues, hand-set and skipped versions and submitted products.

#include "TDStore/Store.hpp"

#include <string_view>
#include <utility>

namespace td {
namespace {

// The path is the primary key, so a new measurement replaces the old row even when its mtime
// differs; a path never has two cached sizes.
constexpr std::string_view storeSizeSQL = "INSERT OR REPLACE INTO sizes(path, mtime, bytes) VALUES (?, ?, ?)";

// Rows whose column is NULL or not a text are skipped, and equal texts collapse into one entry.
std::set<std::string> textColumn(const std::vector<Row>& rows, std::string_view column) {
    std::set<std::string> result;
    for (const auto& row : rows) {
        if (auto text = row.optionalText(column)) {
            result.insert(std::move(*text));
        }
    }
    return result;
}

} // namespace

// Nothing makes a scan unique: two calls with the same time leave two rows.
void Store::recordScan(Timestamp at, std::int64_t files, std::int64_t brands) {
    const std::lock_guard lock(mutex_);
    db_.run("INSERT INTO scans(at, files, brands) VALUES (?, ?, ?)",
            {SQLValue::real(secondsSince1970(at)), SQLValue::integer(files), SQLValue::integer(brands)});
}

std::vector<ScanRow> Store::scans() {
    const std::lock_guard lock(mutex_);
    std::vector<ScanRow> result;
    // The id settles scans of equal time in the order they were inserted.
    for (const auto& row : db_.query("SELECT * FROM scans ORDER BY at, id")) {
        result.push_back(
            ScanRow{row.time("at"), row.requiredInteger("files"), row.requiredInteger("brands")});
    }
    return result;
}

// The times are compared as exact doubles. A size stored for mtime 100.5 is found with 100.5 but
// not with 101.0, so a changed item counts as unmeasured. The outdated row stays until a new size
// for the path replaces it.
std::optional<std::int64_t> Store::cachedSize(const std::string& path, double mtime) {
    const std::lock_guard lock(mutex_);
    const auto rows = db_.query("SELECT bytes FROM sizes WHERE path = ? AND mtime = ?",
                                {SQLValue::text(path), SQLValue::real(mtime)});
    return rows.empty() ? std::nullopt : rows.front().optionalInteger("bytes");
}

void Store::storeSize(const std::string& path, double mtime, std::int64_t bytes) {
    const std::lock_guard lock(mutex_);
    db_.run(storeSizeSQL, {SQLValue::text(path), SQLValue::real(mtime), SQLValue::integer(bytes)});
}

void Store::storeSizes(const std::vector<SizeEntry>& entries) {
    const std::lock_guard lock(mutex_);
    // One transaction gives the whole list a single commit. If a path occurs twice, the later
    // entry wins. The statement is run directly because storeSize would lock the mutex a second
    // time.
    db_.transaction([&] {
        for (const auto& entry : entries) {
            db_.run(storeSizeSQL, {SQLValue::text(entry.path), SQLValue::real(entry.mtime),
                                   SQLValue::integer(entry.bytes)});
        }
    });
}

void Store::ignoreIssue(const std::string& id, const std::string& kind, Timestamp at) {
    const std::lock_guard lock(mutex_);
    // For an id already present the insert is skipped without an error, and the new kind and time
    // are dropped.
    db_.run("INSERT OR IGNORE INTO ignored_issues(id, kind, at) VALUES (?, ?, ?)",
            {SQLValue::text(id), SQLValue::text(kind), SQLValue::real(secondsSince1970(at))});
}

// An id that is not ignored matches no row, and the call still succeeds.
void Store::stopIgnoring(const std::string& id) {
    const std::lock_guard lock(mutex_);
    db_.run("DELETE FROM ignored_issues WHERE id = ?", {SQLValue::text(id)});
}

std::set<std::string> Store::ignoredIssueIDs() {
    const std::lock_guard lock(mutex_);
    return textColumn(db_.query("SELECT id FROM ignored_issues"), "id");
}

void Store::setManualVersion(const std::string& productID, const std::optional<std::string>& version,
                             Timestamp at) {
    const std::lock_guard lock(mutex_);
    setVersion(VersionTable::manual, productID, version, at);
}

void Store::setSkippedVersion(const std::string& productID, const std::optional<std::string>& version,
                              Timestamp at) {
    const std::lock_guard lock(mutex_);
    setVersion(VersionTable::skipped, productID, version, at);
}

// The caller must hold mutex_. Setting "1.2" and then "1.3" leaves one row with "1.3" and the
// later call's time. Only a missing version deletes the row; an empty text is stored as a version.
void Store::setVersion(VersionTable table, const std::string& productID,
                       const std::optional<std::string>& version, Timestamp at) {
    // The table name is one of two constants, never text from outside the store.
    const std::string name = table == VersionTable::manual ? "manual_versions" : "skipped_versions";
    if (version) {
        db_.run("INSERT OR REPLACE INTO " + name + "(product_id, version, at) VALUES (?, ?, ?)",
                {SQLValue::text(productID), SQLValue::text(*version), SQLValue::real(secondsSince1970(at))});
    } else {
        db_.run("DELETE FROM " + name + " WHERE product_id = ?", {SQLValue::text(productID)});
    }
}

std::map<std::string, ManualVersion> Store::manualVersions() {
    const std::lock_guard lock(mutex_);
    std::map<std::string, ManualVersion> result;
    for (const auto& row : db_.query("SELECT * FROM manual_versions")) {
        auto productID = row.optionalText("product_id");
        auto version = row.optionalText("version");
        // A row lacking a text in either column is left out, so callers never see a product with
        // an invented empty version.
        if (productID && version) {
            result.insert_or_assign(std::move(*productID),
                                    ManualVersion{std::move(*version), row.time("at")});
        }
    }
    return result;
}

// Only the version is returned; the time stored beside it is not read.
std::map<std::string, std::string> Store::skippedVersions() {
    const std::lock_guard lock(mutex_);
    std::map<std::string, std::string> result;
    for (const auto& row : db_.query("SELECT * FROM skipped_versions")) {
        auto productID = row.optionalText("product_id");
        auto version = row.optionalText("version");
        if (productID && version) {
            result.insert_or_assign(std::move(*productID), std::move(*version));
        }
    }
    return result;
}

void Store::markSubmitted(const std::vector<std::string>& productIDs, Timestamp at) {
    const std::lock_guard lock(mutex_);
    // An id repeated in the list, or submitted earlier, is passed over without ending the
    // transaction, so the remaining ids are still recorded.
    db_.transaction([&] {
        for (const auto& productID : productIDs) {
            db_.run("INSERT OR IGNORE INTO submitted(product_id, at) VALUES (?, ?)",
                    {SQLValue::text(productID), SQLValue::real(secondsSince1970(at))});
        }
    });
}

std::set<std::string> Store::submittedProductIDs() {
    const std::lock_guard lock(mutex_);
    return textColumn(db_.query("SELECT product_id FROM submitted"), "product_id");
}

} // namespace td
