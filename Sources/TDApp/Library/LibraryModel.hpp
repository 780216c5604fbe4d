#pragma once
// The one observable object behind the library pages: the inventory of the last scan, the sizes
// of its files, the journal's history, the issues and the helper's status. Lives on the main
// thread; its asynchronous operations hand blocking work to the thread pool and resume there.
// Destroyed while they wait, it ends them at once: their frames unwind and nothing resumes later.
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Environment/BrandOrder.hpp"
#include "TDApp/Library/PendingOperation.hpp"
#include "TDApp/Library/ProductStatus.hpp"
#include "TDApp/Operations/BatchResult.hpp"
#include "TDApp/Operations/FileSelection.hpp"
#include "TDApp/Operations/HistoryEntry.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Operations/OperationRunner.hpp"
#include "TDApp/Updates/UpdatesModel.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDHelperKit/HelperStatus.hpp"
#include "TDStore/ScanRow.hpp"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <string>
#include <vector>

namespace td {

class LibraryModel : public QObject {
    Q_OBJECT

public:
    using InventoryPointer = std::shared_ptr<const Inventory>;
    using Sizes = TextMap<std::int64_t>;
    using History = std::vector<HistoryEntry>;
    using OptionalScan = std::optional<ScanRow>;
    using OptionalResult = std::optional<BatchResult>;
    using OptionalText = std::optional<std::string>;
    using Issues = std::vector<PluginIssue>;
    using OptionalPending = std::optional<PendingOperation>;

    /// Builds an inventory from plug-in folders; blocking, run off the main thread.
    using Scanner = std::function<Inventory(std::vector<PluginRoot>)>;
    /// Measures files for the sizes; each function blocking and safe on any thread.
    struct Sizer {
        std::function<std::optional<double>(const FileURL&)> modificationTime;
        std::function<std::int64_t(const FileURL&)> allocatedSize;
    };
    static Scanner defaultScanner();
    /// The files that get a size: every bundle of the scan, the data items, the unused data items.
    static std::vector<FileURL> sizedFilesOf(const Inventory& inventory);
    static Sizer defaultSizer();

    /// Misses are measured in chunks of this many files, at most `parallelMeasurements` at once.
    static constexpr std::size_t sizeChunk = 200;
    static constexpr std::size_t parallelMeasurements = 8;

    Q_PROPERTY(InventoryPointer inventory READ inventory NOTIFY inventoryChanged)
    Q_PROPERTY(Sizes sizes READ sizes NOTIFY sizesChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(History history READ history NOTIFY historyChanged)
    Q_PROPERTY(OptionalScan firstScan READ firstScan NOTIFY firstScanChanged)
    Q_PROPERTY(OptionalScan lastScan READ lastScan NOTIFY lastScanChanged)
    Q_PROPERTY(OptionalResult lastResult READ lastResult NOTIFY lastResultChanged)
    Q_PROPERTY(HelperStatus helperStatus READ helperStatus NOTIFY helperStatusChanged)
    Q_PROPERTY(OptionalText helperError READ helperError NOTIFY helperErrorChanged)
    Q_PROPERTY(Issues issues READ issues NOTIFY issuesChanged)
    Q_PROPERTY(Issues ignoredIssues READ ignoredIssues NOTIFY ignoredIssuesChanged)
    Q_PROPERTY(OptionalPending pending READ pending WRITE setPending NOTIFY pendingChanged)
    Q_PROPERTY(BrandOrder brandOrder READ brandOrder WRITE setBrandOrder NOTIFY brandOrderChanged)

    /// Reads the brand order from the settings; touches nothing else.
    explicit LibraryModel(AppEnvironment environment, Scanner scanner = defaultScanner(),
                          Sizer sizer = defaultSizer(), QObject* parent = nullptr);

    const InventoryPointer& inventory() const noexcept { return inventory_; }
    const Sizes& sizes() const noexcept { return sizes_; }
    bool isScanning() const noexcept { return isScanning_; }
    bool isRunning() const noexcept { return isRunning_; }
    const History& history() const noexcept { return history_; }
    const OptionalScan& firstScan() const noexcept { return firstScan_; }
    const OptionalScan& lastScan() const noexcept { return lastScan_; }
    const OptionalResult& lastResult() const noexcept { return lastResult_; }
    const HelperStatus& helperStatus() const noexcept { return helperStatus_; }
    const OptionalText& helperError() const noexcept { return helperError_; }
    const Issues& issues() const noexcept { return issues_; }
    const Issues& ignoredIssues() const noexcept { return ignoredIssues_; }
    const OptionalPending& pending() const noexcept { return pending_; }
    BrandOrder brandOrder() const noexcept { return brandOrder_; }
    const AppEnvironment& environment() const noexcept { return environment_; }
    bool isSandbox() const noexcept { return environment_.isSandbox(); }
    UpdatesModel& updates() const noexcept { return *updates_; }

    void setPending(OptionalPending pending);
    /// Writes the setting on every call; notifies only on a change.
    void setBrandOrder(BrandOrder order);

    /// Called first thing in every `rescan()` when set.
    std::function<void()> onRescanStart;

    /// Settles the journal, scans, reads the helper's status, then launches the size
    /// measurement and, with an inventory, the version list's download when it is due, without
    /// waiting for either.
    QCoro::Task<> start();
    /// Reads the helper's status, then, with an inventory, downloads the version list when it is
    /// due and waits for that.
    QCoro::Task<> becameActive();
    /// Scans again. Scans may overlap: only the newest started scan's result is applied, and
    /// `isScanning` stays true until that one ends. Afterwards the files without a size are
    /// measured, unless the first size refresh has not begun yet.
    QCoro::Task<> rescan();
    QCoro::Task<> refreshHelperStatus();
    QCoro::Task<> installHelper();
    /// Runs the helper's self test off the main thread: its report, or the description of the
    /// error it ended with; empty without a helper (in a sandbox).
    QCoro::Task<std::string> helperSelfTest();
    /// Replaces `sizes` with the cached sizes of the current files, then measures the misses.
    QCoro::Task<> refreshSizes();

    // Operations on files and issues.
    /// Plans the operation and makes it the pending one; nothing while a batch runs or before
    /// the first scan.
    void prepare(OperationKind kind, const std::vector<FileURL>& files, const BatchOrigin& origin);
    void prepare(OperationKind kind, const SelectionResult& selection, const BatchOrigin& origin);
    void prepareTrash(const std::string& productID);
    void prepareTrashBrand(const std::string& brandID);
    void prepareFix(const PluginIssue& issue);
    void prepareFixAll(IssueKind kind);
    QCoro::Task<> prepareUndo(HistoryEntry entry);
    /// Runs the pending operation, shows its result and rescans.
    QCoro::Task<> confirmPending();
    void cancelPending();
    void dismissResult();
    QCoro::Task<> retryFailed(std::string batchID);
    QCoro::Task<> ignore(PluginIssue issue);
    QCoro::Task<> stopIgnoring(PluginIssue issue);

    /// The status word of a product's row: its files, its update and its successor's name.
    ProductStatus status(const Product& product) const;
    /// The updates model's row for the product, whatever its state.
    std::optional<ProductUpdate> visibleUpdate(const std::string& productID) const;
    /// How many of the report's available product updates belong to `productIDs`.
    std::size_t visibleUpdatesCount(const std::set<std::string>& productIDs) const;
    /// The available product and application updates of the report; 0 without a report.
    std::size_t updateCount() const;

    /// Whether the current user may write at `url`, judged at its nearest existing folder.
    static bool isWritable(const FileURL& url);
    /// Whether a move of `url` needs no privileges: not an existing directory, or a writable one.
    static bool isMovableLocally(const FileURL& url);

signals:
    void inventoryChanged();
    void sizesChanged();
    /// A size refresh, or the measurement after a rescan that found files without a size, has put
    /// the last of its sizes in `sizes`.
    void sizesMeasured();
    void isScanningChanged();
    void isRunningChanged();
    void historyChanged();
    void firstScanChanged();
    void lastScanChanged();
    void lastResultChanged();
    void helperStatusChanged();
    void helperErrorChanged();
    void issuesChanged();
    void ignoredIssuesChanged();
    void pendingChanged();
    void brandOrderChanged();

private:
    struct Miss {
        FileURL url;
        double mtime = 0;
    };
    struct Lookup {
        Sizes hits;
        std::vector<Miss> misses;
    };

    void show(OperationPlan plan, std::optional<PluginFormat> filter, std::vector<FileURL> hidden);
    void setIsRunning(bool value);
    void setLastResult(OptionalResult result);
    /// A rescan; the first one of the start settles the journal before it scans.
    QCoro::Task<> scan(bool recoveringJournal);
    QCoro::Task<> refreshHistory();
    QCoro::Task<> refreshIssues();
    /// Measures the current files that have no entry in `sizes`.
    QCoro::Task<> measureMissingSizes();
    QCoro::Task<> measure(std::vector<Miss> misses);
    /// Reads modification times and the cache for `urls`, off the main thread.
    QCoro::Task<Lookup> lookUp(std::vector<FileURL> urls);

    void setSize(const std::string& path, std::int64_t bytes);
    void setSizes(Sizes sizes);
    void setIsScanning(bool value);
    void setHistory(History history);
    void setScans(OptionalScan first, OptionalScan last);
    void setHelperStatus(HelperStatus status);
    void setHelperError(OptionalText error);
    void setIssues(Issues shown, Issues ignored);

    InventoryPointer inventory_;
    Sizes sizes_;
    bool isScanning_ = false;
    bool isRunning_ = false;
    History history_;
    OptionalScan firstScan_;
    OptionalScan lastScan_;
    OptionalResult lastResult_;
    HelperStatus helperStatus_ = HelperStatus::notInstalled();
    OptionalText helperError_;
    Issues issues_;
    Issues ignoredIssues_;
    OptionalPending pending_;
    BrandOrder brandOrder_ = BrandOrder::name;
    const AppEnvironment environment_;
    const std::unique_ptr<UpdatesModel> updates_;
    const Scanner scanner_;
    const Sizer sizer_;
    const std::shared_ptr<const OperationRunner> runner_;
    /// The number of the newest started scan.
    std::uint64_t newestScan_ = 0;
    bool sizesRequested_ = false;
};

} // namespace td
