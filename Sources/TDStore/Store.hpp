#pragma once
// The library database: the journal of moves, scans, the size cache, ignored issues, hand-set and
// skipped versions and submitted products. The only way to its tables. Safe to call from several
// threads: each operation runs alone, and every write is on disk before the call returns.

#include "TDPlatform/FileURL.hpp"
#include "TDStore/BatchRow.hpp"
#include "TDStore/Database.hpp"
#include "TDStore/ManualVersion.hpp"
#include "TDStore/OperationRow.hpp"
#include "TDStore/ScanRow.hpp"
#include "TDStore/SizeEntry.hpp"
#include "TDStore/Timestamp.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td {

class Store {
public:
    /// The store's clock; it stamps `updated_at` in the journal and must be safe to call from any thread.
    using Clock = std::function<Timestamp()>;

    /// Opens or creates the database at `path` (a file path or ":memory:") and brings its schema to
    /// the current version. Fails with the file system's error when the folder cannot be made,
    /// otherwise with `StoreError`.
    explicit Store(const std::string& path, Clock now = systemClock());
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// "Library/Application Support/Tandrel/library.sqlite" in `home`.
    static std::string defaultPath(const FileURL& home);
    /// Moves the library folder of the product's former name to the current name, once, when only
    /// the former one exists. Never fails.
    static void migrateLegacyFolder(const FileURL& home) noexcept;
    static Clock systemClock();

    // The journal.
    /// Begins a batch; returns its new identifier, an upper-case UUID.
    std::string beginBatch(const std::string& kind, const std::string& origin, Timestamp at);
    /// Records a move before it is made; returns the new operation's id.
    std::int64_t recordIntent(const std::string& batch, std::int64_t seq, const std::string& source,
                              const std::string& destination, bool isData, std::optional<std::int64_t> bytes,
                              std::optional<std::int64_t> reverts);
    /// Points an operation at a new destination and sets it back to intent, clearing its result.
    void retarget(std::int64_t id, const std::string& destination);
    /// Marks an operation done; with `reverting`, also marks that operation as undone by this one,
    /// both or neither (code 12 when the undone operation is not there).
    void markDone(std::int64_t id, const std::string& finalDestination,
                  std::optional<std::int64_t> reverting = std::nullopt);
    void markFailed(std::int64_t id, const std::string& code, const std::optional<std::string>& detail);
    /// Records that operation `id` was undone by operation `by`.
    void markReverted(std::int64_t id, std::int64_t by);
    /// Newest first; of equal times, the later inserted first.
    std::vector<BatchRow> batches();
    /// In plan order, then insertion order.
    std::vector<OperationRow> operations(const std::string& batch);
    /// Oldest first, across all batches.
    std::vector<OperationRow> operations(OperationStatus status);
    /// The durable commits made on the store's connection since it was opened: one for a batch,
    /// two for each move (its intent, then its outcome).
    std::int64_t commits();

    // Scans, sizes, ignored issues, versions and submissions.
    void recordScan(Timestamp at, std::int64_t files, std::int64_t brands);
    /// Oldest first.
    std::vector<ScanRow> scans();
    /// The cached size of `path` measured at exactly `mtime`, if any.
    std::optional<std::int64_t> cachedSize(const std::string& path, double mtime);
    void storeSize(const std::string& path, double mtime, std::int64_t bytes);
    /// Stores every entry, or none of them.
    void storeSizes(const std::vector<SizeEntry>& entries);
    /// Keeps the first row when the issue is already ignored.
    void ignoreIssue(const std::string& id, const std::string& kind, Timestamp at);
    void stopIgnoring(const std::string& id);
    std::set<std::string> ignoredIssueIDs();
    /// Sets, or with no version clears, a product's hand-set version.
    void setManualVersion(const std::string& productID, const std::optional<std::string>& version,
                          Timestamp at);
    std::map<std::string, ManualVersion> manualVersions();
    /// Sets, or with no version clears, a product's skipped version.
    void setSkippedVersion(const std::string& productID, const std::optional<std::string>& version,
                           Timestamp at);
    std::map<std::string, std::string> skippedVersions();
    /// Records every product, or none of them; a product submitted before keeps its first time.
    void markSubmitted(const std::vector<std::string>& productIDs, Timestamp at);
    std::set<std::string> submittedProductIDs();

private:
    enum class VersionTable { manual, skipped };

    void migrate();
    void markRevertedLocked(std::int64_t id, std::int64_t by);
    void setVersion(VersionTable table, const std::string& productID,
                    const std::optional<std::string>& version, Timestamp at);
    double now() const { return secondsSince1970(now_()); }

    std::mutex mutex_;
    Database db_;
    const Clock now_;
};

} // namespace td
