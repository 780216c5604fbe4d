#pragma once
// The observable state behind everything the application shows about newer versions: the update
// report, the download of the version list, skipped and hand-set versions, the sharing of unknown
// plug-ins, the installers offered, ticked, confirmed and downloaded, and the updates page's
// settings. Lives on the main thread; its asynchronous operations run their blocking work on the
// thread pool and resume there.

#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Environment/LatestValueHandOver.hpp"
#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDApp/Installers/DownloadState.hpp"
#include "TDApp/Installers/InstallerDownloader.hpp"
#include "TDApp/Updates/FeedClient.hpp"
#include "TDApp/Updates/FeedProblem.hpp"
#include "TDApp/Updates/InstallerConfirmation.hpp"
#include "TDApp/Updates/SubmissionItem.hpp"
#include "TDApp/Updates/SubmissionOutcome.hpp"
#include "TDApp/Updates/UpdateFrequency.hpp"
#include "TDApp/Updates/UpdateReport.hpp"
#include "TDCore/Catalog/Inventory.hpp"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace td {

class UpdatesModel : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;
    using Successors = std::map<std::string, std::string>;
    using InstallerRequests = std::map<std::string, DownloadRequest>;
    using OptionalReport = std::optional<UpdateReport>;
    using OptionalProblem = std::optional<FeedProblem>;
    using OptionalDate = std::optional<Date>;
    using Submissions = std::vector<SubmissionItem>;
    using IDSet = std::set<std::string>;
    using OptionalRequests = std::optional<std::vector<DownloadRequest>>;
    using OptionalAnswer = std::optional<bool>;
    using OptionalSubmission = std::optional<SubmissionOutcome>;

private:
    Q_PROPERTY(OptionalReport report READ report NOTIFY reportChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(OptionalProblem problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(OptionalDate lastDownload READ lastDownload NOTIFY lastDownloadChanged)
    Q_PROPERTY(Submissions pendingSubmissions READ pendingSubmissions NOTIFY pendingSubmissionsChanged)
    Q_PROPERTY(Successors successors READ successors NOTIFY successorsChanged)
    Q_PROPERTY(DownloadStates downloads READ downloads NOTIFY downloadsChanged)
    Q_PROPERTY(IDSet selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(OptionalRequests pendingConfirmation READ pendingConfirmation WRITE setPendingConfirmation
                   NOTIFY pendingConfirmationChanged)
    Q_PROPERTY(UpdateFrequency frequency READ frequency WRITE setFrequency NOTIFY frequencyChanged)
    Q_PROPERTY(OptionalAnswer shareUnknownPlugins READ shareUnknownPlugins WRITE setShareUnknownPlugins NOTIFY
                   shareUnknownPluginsChanged)
    Q_PROPERTY(IDSet collapsedBrands READ collapsedBrands NOTIFY collapsedBrandsChanged)
    Q_PROPERTY(OptionalSubmission lastSubmission READ lastSubmission NOTIFY lastSubmissionChanged)
    Q_PROPERTY(InstallerRequests installerRequests READ installerRequests NOTIFY installerRequestsChanged)

public:
    /// Reads the three settings and starts mirroring the downloader's states; touches no file, no
    /// network and no store.
    explicit UpdatesModel(AppEnvironment environment, Clock now = systemClock(), QObject* parent = nullptr);
    ~UpdatesModel() override;
    UpdatesModel(const UpdatesModel&) = delete;
    UpdatesModel& operator=(const UpdatesModel&) = delete;

    static Clock systemClock();

    // Observed state.
    const OptionalReport& report() const noexcept { return report_; }
    bool isDownloading() const noexcept { return isDownloading_; }
    const OptionalProblem& problem() const noexcept { return problem_; }
    const OptionalDate& lastDownload() const noexcept { return lastDownload_; }
    const Submissions& pendingSubmissions() const noexcept { return pendingSubmissions_; }
    const Successors& successors() const noexcept { return successors_; }
    const DownloadStates& downloads() const noexcept { return downloads_; }
    const IDSet& selection() const noexcept { return selection_; }
    const OptionalRequests& pendingConfirmation() const noexcept { return pendingConfirmation_; }
    UpdateFrequency frequency() const noexcept { return frequency_; }
    const OptionalAnswer& shareUnknownPlugins() const noexcept { return shareUnknownPlugins_; }
    const IDSet& collapsedBrands() const noexcept { return collapsedBrands_; }
    /// How the last sending of unknown plug-ins in this session ended; none before the first one.
    /// Kept in memory only.
    const OptionalSubmission& lastSubmission() const noexcept { return lastSubmission_; }
    const InstallerRequests& installerRequests() const noexcept { return installerRequests_; }

    const AppEnvironment& environment() const noexcept { return environment_; }
    const FeedClient& client() const noexcept { return *client_; }
    InstallerDownloader& downloader() const noexcept { return *downloader_; }

    /// Settings-backed: each assignment writes its setting, equal or not.
    void setFrequency(UpdateFrequency frequency);
    void setShareUnknownPlugins(OptionalAnswer answer);
    void setPendingConfirmation(OptionalRequests requests);

    // The version list and the report. The inventory is copied once per call; the shared form
    // avoids the copy.
    /// Downloads the list when the schedule says it is due.
    QCoro::Task<> downloadIfDue(const Inventory& inventory);
    QCoro::Task<> downloadIfDue(std::shared_ptr<const Inventory> inventory);
    /// Downloads the list and rebuilds the report; returns at once while a download runs. Sends
    /// the unknown plug-ins afterwards when the user allowed it.
    QCoro::Task<> downloadNow(const Inventory& inventory);
    QCoro::Task<> downloadNow(std::shared_ptr<const Inventory> inventory);
    /// Rebuilds the report and everything derived from it from the cached list, the store and the
    /// installed applications.
    QCoro::Task<> refresh(const Inventory& inventory);
    QCoro::Task<> refresh(std::shared_ptr<const Inventory> inventory);
    /// Stores the sharing answer, clears the question and, on yes, sends the unknown plug-ins.
    QCoro::Task<> answerSharing(bool answer, const Inventory& inventory);

    /// Skips the row's latest release (nothing without one); refreshes when a refresh ran before.
    QCoro::Task<> skip(ProductUpdate update);
    QCoro::Task<> skip(AppUpdate update);
    QCoro::Task<> stopSkipping(ProductUpdate update);
    QCoro::Task<> stopSkipping(AppUpdate update);

    /// Sets (or with none clears) the hand-set version and refreshes. False, with nothing
    /// changed, for a text that is not a version or when the store could not save it.
    QCoro::Task<bool> setManualVersion(std::string productID, std::optional<std::string> version,
                                       const Inventory& inventory);
    /// As above; a blank text clears the hand-set version.
    QCoro::Task<bool> setManualVersionText(const std::string& text, std::string productID,
                                           const Inventory& inventory);

    // Lookups in the report.
    std::optional<ProductUpdate> update(const std::string& productID) const;
    std::optional<AppUpdate> appUpdate(const std::string& key) const;
    std::optional<VendorUpdateStatus> vendor(const std::string& vendorKey) const;

    /// The installers that can be offered, by request ID: the first row of each product or
    /// application decides, a product wins over an application of the same ID.
    static InstallerRequests installerRequests(const UpdateReport& report);

    // Installer selection and downloads.
    bool offersInstaller(const std::string& id) const { return installerRequests_.contains(id); }
    bool offersAnyInstaller() const noexcept { return !installerRequests_.empty(); }
    std::optional<DownloadRequest> downloadRequest(const std::string& id) const;
    /// Unticks a ticked ID; ticks an ID only when it has an installer.
    void toggleSelection(const std::string& id);
    void clearSelection();
    /// Unfolds a folded brand; folds an unfolded one and unticks its rows.
    void toggleBrand(const std::string& brand, const std::vector<std::string>& rows);
    /// The ticked installers in the file browser's order of their names.
    std::vector<DownloadRequest> installerChoices() const;
    /// Reads the free space of the downloads folder's volume: blocking. The pages read the pending
    /// confirmation from `DiskFacts` instead.
    InstallerConfirmation confirmation(const std::vector<DownloadRequest>& requests) const;
    /// Shows the confirmation for the requests; none for an empty list.
    void askToDownload(const std::vector<DownloadRequest>& requests);
    /// Unticks the requests and queues them on the downloader without waiting; nothing before the
    /// first refresh.
    void startDownloads(const std::vector<DownloadRequest>& requests);
    void cancelDownload(const std::string& id);
    /// Queues a failed download again.
    void retryDownload(const std::string& id);
    const FileURL& downloadsFolder() const noexcept { return environment_.downloadsFolder; }

signals:
    void reportChanged();
    void isDownloadingChanged();
    void problemChanged();
    void lastDownloadChanged();
    void pendingSubmissionsChanged();
    void successorsChanged();
    void downloadsChanged();
    void selectionChanged();
    void pendingConfirmationChanged();
    void frequencyChanged();
    void shareUnknownPluginsChanged();
    void collapsedBrandsChanged();
    void lastSubmissionChanged();
    void installerRequestsChanged();

private:
    struct Rebuilt;
    /// The position of each product's row in the report, by product ID; the first row of an ID
    /// counts.
    using ProductRows = std::unordered_map<std::string, std::size_t>;
    static ProductRows productRowsOf(const UpdateReport& report);

    /// Stores the value; tells the observers only when it differs.
    template <typename T>
    void assign(T& field, T value, void (UpdatesModel::*changed)());
    void writeCollapsedBrands();

    QCoro::Task<> downloadNowWith(std::shared_ptr<const Inventory> inventory);
    QCoro::Task<> refreshWith(std::shared_ptr<const Inventory> inventory);
    QCoro::Task<> sendUnknown(std::shared_ptr<const Inventory> inventory);
    QCoro::Task<> storeSkip(std::string id, std::optional<std::string> version);
    static std::map<std::string, FeedApp> appsCatalog(const std::optional<Feed>& feed);
    static Rebuilt rebuild(const FeedClient& client, Store& store, const AppLocator* locator,
                           const Inventory& inventory, bool wantCandidates);
    void startListening();

    const AppEnvironment environment_;
    const Clock now_;
    const std::shared_ptr<FeedClient> client_;
    const std::shared_ptr<InstallerDownloader> downloader_;

    OptionalReport report_;
    /// Where `update` finds a product's row in `report_`: made with each report.
    ProductRows productRows_;
    bool isDownloading_ = false;
    OptionalProblem problem_;
    OptionalDate lastDownload_;
    Submissions pendingSubmissions_;
    Successors successors_;
    DownloadStates downloads_;
    IDSet selection_;
    OptionalRequests pendingConfirmation_;
    UpdateFrequency frequency_ = UpdateFrequency::daily;
    OptionalAnswer shareUnknownPlugins_;
    IDSet collapsedBrands_;
    OptionalSubmission lastSubmission_;
    InstallerRequests installerRequests_;
    std::shared_ptr<const Inventory> inventory_;

    /// Calls on the downloader, one at a time and in the order they were made.
    QThreadPool downloaderCalls_;
    /// Takes the downloader's published maps; stopped and joined before the downloader goes.
    std::jthread listener_;
};

} // namespace td
