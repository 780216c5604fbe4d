/*
 * Holds the state of the update area and tells its observers about changes through signals. Slow
 * work on the version list, the store and the network runs off the main thread as coroutines,
 * whose results are then put into the fields. A download, a skip or a hand-set version ends in the
 * same refresh, which replaces the report and everything derived from it: row positions, installer
 * requests, selection, successors and pending submissions. Installer downloads take another path:
 * commands go to the downloader through a pool with one thread, and its states come back through a
 * listener thread.
 */
#include "TDApp/Updates/UpdatesModel.hpp"

#include "TDApp/Environment/OffMainThread.hpp"
#include "TDApp/Updates/InstalledApps.hpp"
#include "TDApp/Updates/SubmissionSender.hpp"
#include "TDApp/Updates/UpdateSchedule.hpp"
#include "TDApp/Updates/UpdatesSettings.hpp"
#include "TDCore/Catalog/Supersession.hpp"
#include "TDPlatform/UnicodeText.hpp"
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <exception>

namespace td {

namespace {

// Anything finer than the unit of Timestamp is cut off, not rounded.
Timestamp timestamp(Date date) {
    return std::chrono::time_point_cast<Timestamp::duration>(date);
}

/// Spaces and tabs removed from both ends; line breaks stay.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    // For two spaces, "2.1" and a tab, `first` is 2 and `last` is 4, so 4 - 2 + 1 = 3 characters
    // remain: "2.1".
    return text.substr(first, last - first + 1);
}

// Turns a failed read into an empty value, so that a store that cannot be read costs the hand-set
// or skipped versions but not the whole report.
template <typename T, typename Read>
T orEmpty(Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return T{};
    }
}

// Gives a request only for an available update with an installer from a vendor the report knows. A
// hand-set latest version has no installer and so gives none. The vendor's domains are copied in,
// so the request stays usable after the report is replaced.
std::optional<DownloadRequest> request(const std::string& id, const std::string& name, UpdateState state,
                                       const std::optional<LatestRelease>& latest,
                                       const std::string& vendorKey, const UpdateReport& report) {
    if (state != UpdateState::updateAvailable || !latest || !latest->installer) {
        return std::nullopt;
    }
    const auto vendor = report.vendors.find(vendorKey);
    if (vendor == report.vendors.end()) {
        return std::nullopt;
    }
    return DownloadRequest{
        .id = id,
        .name = name,
        .installer = *latest->installer,
        .vendorKey = vendorKey,
        .domains = vendor->second.domains,
        .installerDomains = vendor->second.installerDomains,
    };
}

} // namespace

/// What one refresh computes off the main thread.
struct UpdatesModel::Rebuilt {
    std::optional<Date> lastDownload;
    UpdateReport report;
    // Positions in the products of `report`; the two belong together and must be handed over
    // together.
    ProductRows productRows;
    Successors successors;
    bool hasList = false;
    /// Filled only when asked for and a list was read.
    std::optional<Submissions> candidates;
};

// The client and the downloader are built from `environment_`, not from the parameter, which has
// been moved from by then. That requires `environment_` to be initialized before them.
UpdatesModel::UpdatesModel(AppEnvironment environment, Clock now, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), now_(std::move(now)),
      client_(std::make_shared<FeedClient>(environment_.feedURL, environment_.feedPublicKey,
                                           environment_.feedCache, environment_.fetcher)),
      downloader_(std::make_shared<InstallerDownloader>(
          environment_.downloadsFolder, environment_.fileDownloader, environment_.installerVerifier,
          environment_.freeSpace, environment_.trashFile)) {
    // The stored choices go straight into the fields: nothing is signalled or written back.
    // Without settings the defaults stay.
    if (environment_.settings) {
        const auto& settings = *environment_.settings;
        frequency_ = UpdatesSettings::frequency(settings.string(std::string(SettingsKey::updateFrequency)));
        shareUnknownPlugins_ =
            UpdatesSettings::sharing(settings.string(std::string(SettingsKey::shareUnknownPlugins)));
        collapsedBrands_ =
            UpdatesSettings::brands(settings.string(std::string(SettingsKey::collapsedUpdateBrands)));
    }
    // With a single thread the calls to the downloader run one after the other in the order they
    // were started, so a cancel cannot overtake the enqueue before it.
    downloaderCalls_.setMaxThreadCount(1);
    // Comes last, because the listener uses `downloader_` and reports into this object.
    startListening();
}

// Both waits take place while the members still exist. The listener is asked to stop before the
// join, which would otherwise wait for a loop that has no reason to end; then the queued
// downloader calls are left to finish.
UpdatesModel::~UpdatesModel() {
    listener_.request_stop();
    if (listener_.joinable()) {
        listener_.join();
    }
    downloaderCalls_.waitForDone();
}

UpdatesModel::Clock UpdatesModel::systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

void UpdatesModel::startListening() {
    const LatestValueHandOver<DownloadStates> handOver(this, [this](DownloadStates states) {
        assign(downloads_, std::move(states), &UpdatesModel::downloadsChanged);
    });
    // The thread owns a share of the downloader and hands each set of states over instead of
    // writing `downloads_` itself. The loop ends when `next` gives no value, which the join in the
    // destructor relies on.
    listener_ = std::jthread([handOver, downloader = downloader_](std::stop_token stop) {
        while (auto states = downloader->updates().next(stop)) {
            handOver.deliver(std::move(*states));
        }
    });
}

// Compares before the move, because `value` is used up afterwards, and signals after it, so that a
// slot reading the field sees the new value. An equal value raises no signal, so observers are not
// woken by a refresh that changed nothing.
template <typename T>
void UpdatesModel::assign(T& field, T value, void (UpdatesModel::*changed)()) {
    const bool differs = !(field == value);
    field = std::move(value);
    if (differs) {
        (this->*changed)();
    }
}

// Settings.

void UpdatesModel::setFrequency(UpdateFrequency frequency) {
    assign(frequency_, frequency, &UpdatesModel::frequencyChanged);
    // Without settings the choice holds only as long as this object.
    if (environment_.settings) {
        environment_.settings->set(UpdatesSettings::text(frequency_),
                                   std::string(SettingsKey::updateFrequency));
    }
}

// The answer has three forms. While there is none, each refresh collects candidates for the
// question; with true, unknown products are sent after each download; with false, neither happens.
void UpdatesModel::setShareUnknownPlugins(OptionalAnswer answer) {
    assign(shareUnknownPlugins_, answer, &UpdatesModel::shareUnknownPluginsChanged);
    if (environment_.settings) {
        environment_.settings->set(UpdatesSettings::text(shareUnknownPlugins_),
                                   std::string(SettingsKey::shareUnknownPlugins));
    }
}

// Writes the whole set, so it must be called after `collapsedBrands_` has changed.
void UpdatesModel::writeCollapsedBrands() {
    if (environment_.settings) {
        environment_.settings->set(UpdatesSettings::text(collapsedBrands_),
                                   std::string(SettingsKey::collapsedUpdateBrands));
    }
}

void UpdatesModel::setPendingConfirmation(OptionalRequests requests) {
    assign(pendingConfirmation_, std::move(requests), &UpdatesModel::pendingConfirmationChanged);
}

// The version list and the report.

QCoro::Task<> UpdatesModel::downloadIfDue(const Inventory& inventory) {
    // The copy is made before any suspension, because the caller's inventory may be gone when the
    // coroutine resumes. The overloads that take a shared pointer save this copy.
    return downloadIfDue(std::make_shared<const Inventory>(inventory));
}

QCoro::Task<> UpdatesModel::downloadIfDue(std::shared_ptr<const Inventory> inventory) {
    // Read before the wait, so a change of the setting during the wait does not affect this check.
    const UpdateFrequency frequency = frequency_;
    auto reading = offMainThread(this, [client = client_] { return client->lastDownload(); });
    const auto last = co_await reading;
    if (UpdateSchedule::isDue(frequency, last, now_())) {
        auto downloading = downloadNowWith(std::move(inventory));
        co_await downloading;
    }
}

QCoro::Task<> UpdatesModel::downloadNow(const Inventory& inventory) {
    return downloadNowWith(std::make_shared<const Inventory>(inventory));
}

QCoro::Task<> UpdatesModel::downloadNow(std::shared_ptr<const Inventory> inventory) {
    return downloadNowWith(std::move(inventory));
}

// Downloads the list, rebuilds the report and, with the user's consent, sends the unknown
// products, strictly in this order, since the sending works on the new report.
QCoro::Task<> UpdatesModel::downloadNowWith(std::shared_ptr<const Inventory> inventory) {
    // A second call during a download returns at once, without a refresh for its inventory. The
    // flag is set before the first wait, so no other call can slip in between the check and the
    // setting.
    if (isDownloading_) {
        co_return;
    }
    assign(isDownloading_, true, &UpdatesModel::isDownloadingChanged);
    auto fetching = offMainThread(this, [client = client_] {
        // Both calls run in one background step, so the problem read belongs to this download.
        client->refresh();
        return client->lastProblem();
    });
    auto problem = co_await fetching;
    assign(problem_, std::move(problem), &UpdatesModel::problemChanged);
    // Runs after a failed download too; the report is then built from whatever list the cache
    // holds.
    auto refreshing = refreshWith(inventory);
    co_await refreshing;
    // Cleared only after the report has been rebuilt, but before the sending, so a slow upload
    // does not hold up another download.
    assign(isDownloading_, false, &UpdatesModel::isDownloadingChanged);
    // Checked after the waits, so an answer given during the download counts. An unanswered
    // question is not equal to true and sends nothing.
    if (shareUnknownPlugins_ == true) {
        auto sending = sendUnknown(std::move(inventory));
        co_await sending;
    }
}

QCoro::Task<> UpdatesModel::refresh(const Inventory& inventory) {
    return refreshWith(std::make_shared<const Inventory>(inventory));
}

QCoro::Task<> UpdatesModel::refresh(std::shared_ptr<const Inventory> inventory) {
    return refreshWith(std::move(inventory));
}

// Three cases: no list gives no applications, a list with an applications catalog gives that
// catalog, and a list without one gives just the license manager, provided the list has a release
// for it.
std::map<std::string, FeedApp> UpdatesModel::appsCatalog(const std::optional<Feed>& feed) {
    if (!feed) {
        return {};
    }
    if (!feed->appsCatalog.empty()) {
        return feed->appsCatalog;
    }
    const std::string licenceManager(UpdateReport::iLokAppID);
    if (!feed->apps.contains(licenceManager)) {
        return {};
    }
    // The entry has no major version, so it takes no part in supersession.
    return {{licenceManager, FeedApp{.vendorKey = "ilok",
                                     .name = "iLok License Manager",
                                     .kind = AppKind::manager,
                                     .bundleIDs = {"com.paceap.eden.iLokLicenseManager"},
                                     .major = std::nullopt}}};
}

// Gets all it needs as parameters, because it runs off the main thread and must not touch the
// model's fields.
UpdatesModel::Rebuilt UpdatesModel::rebuild(const FeedClient& client, Store& store, const AppLocator* locator,
                                            const Inventory& inventory, bool wantCandidates) {
    Rebuilt rebuilt;
    // Read once, so that the report, the successors and the candidates all come from the same list
    // even if the cache changes meanwhile.
    const auto feed = client.cached();
    rebuilt.lastDownload = client.lastDownload();
    rebuilt.hasList = feed.has_value();
    const auto manual = orEmpty<std::map<std::string, ManualVersion>>([&] { return store.manualVersions(); });
    const auto skipped = orEmpty<std::map<std::string, std::string>>([&] { return store.skippedVersions(); });
    const auto catalog = appsCatalog(feed);
    // Without a locator the report simply has no application rows.
    const auto apps = locator ? InstalledApps::find(catalog, *locator) : std::vector<InstalledApp>{};
    rebuilt.report = UpdateReport::build(inventory.catalog(), apps, feed, manual, skipped);
    rebuilt.productRows = productRowsOf(rebuilt.report);
    rebuilt.successors =
        feed ? Supersession::successors(inventory.catalog(), feed->successors) : Successors{};
    if (feed && wantCandidates) {
        const auto sent = orEmpty<std::set<std::string>>([&] { return store.submittedProductIDs(); });
        rebuilt.candidates = SubmissionSender::candidates(rebuilt.report, inventory.catalog(), sent);
    }
    return rebuilt;
}

QCoro::Task<> UpdatesModel::refreshWith(std::shared_ptr<const Inventory> inventory) {
    // Remembered for `storeSkip`, which gets no inventory of its own.
    inventory_ = inventory;
    // The closure captures shared pointers and the present answer, not the model, so the work does
    // not depend on this object.
    auto rebuilding =
        offMainThread(this, [client = client_, store = environment_.store, locator = environment_.appLocator,
                             inventory, wantCandidates = !shareUnknownPlugins_.has_value()] {
            return rebuild(*client, *store, locator.get(), *inventory, wantCandidates);
        });
    auto rebuilt = co_await rebuilding;
    assign(lastDownload_, rebuilt.lastDownload, &UpdatesModel::lastDownloadChanged);
    // Must be computed before the report is moved into `report_` below.
    auto requests = installerRequests(rebuilt.report);
    // An equal report keeps its rows where they were, so the new positions hold for either.
    productRows_ = std::move(rebuilt.productRows);
    assign(report_, OptionalReport(std::move(rebuilt.report)), &UpdatesModel::reportChanged);
    // Keeps only the selected IDs that still have an installer request. This reads `requests`, so
    // it has to come before the move into `installerRequests_`.
    IDSet kept;
    std::copy_if(selection_.begin(), selection_.end(), std::inserter(kept, kept.end()),
                 [&](const std::string& id) { return requests.contains(id); });
    assign(installerRequests_, std::move(requests), &UpdatesModel::installerRequestsChanged);
    assign(selection_, std::move(kept), &UpdatesModel::selectionChanged);
    assign(successors_, std::move(rebuilt.successors), &UpdatesModel::successorsChanged);
    // The answer is checked again, because it may have been given while the report was being
    // built. The candidates are then dropped and the list of pending submissions becomes empty.
    const bool asking = rebuilt.hasList && !shareUnknownPlugins_.has_value() && rebuilt.candidates;
    assign(pendingSubmissions_, asking ? std::move(*rebuilt.candidates) : Submissions{},
           &UpdatesModel::pendingSubmissionsChanged);
}

QCoro::Task<> UpdatesModel::sendUnknown(std::shared_ptr<const Inventory> inventory) {
    if (!report_) {
        co_return;
    }
    // Works on copies of the report and the clock, so a refresh that replaces `report_` in the
    // meantime does no harm.
    auto sending = offMainThread(this, [report = *report_, inventory, store = environment_.store,
                                        fetcher = environment_.fetcher, endpoint = environment_.submitURL,
                                        anonKey = environment_.anonKey, now = now_] {
        // Read afresh from the store instead of using `pendingSubmissions_`, so products marked
        // since the last refresh are left out.
        const auto sent = orEmpty<std::set<std::string>>([&] { return store->submittedProductIDs(); });
        const auto candidates = SubmissionSender::candidates(report, inventory->catalog(), sent);
        // Having nothing to send counts as success.
        if (candidates.empty()) {
            return SubmissionOutcome::sent;
        }
        try {
            // If a later batch fails, none of the products is marked, not even those of the
            // batches before it. With 450 items, sent as 200, 200 and 50, a failure in the second
            // batch leaves all 450 as candidates.
            SubmissionSender::send(candidates, endpoint, anonKey, *fetcher);
        } catch (const std::exception&) {
            return SubmissionOutcome::failed; // sent again at the next opportunity
        }
        std::vector<std::string> ids;
        ids.reserve(candidates.size());
        for (const auto& item : candidates) {
            // The same form as the product IDs of the report: vendor key, "|" and product key.
            ids.push_back(item.vendorKey + "|" + item.productKey);
        }
        // The upload has already succeeded, so a failure to record it does not change the outcome;
        // the products remain candidates.
        try {
            store->markSubmitted(ids, timestamp(now()));
        } catch (const std::exception&) {
        }
        return SubmissionOutcome::sent;
    });
    const SubmissionOutcome outcome = co_await sending;
    assign(lastSubmission_, OptionalSubmission(outcome), &UpdatesModel::lastSubmissionChanged);
}

QCoro::Task<> UpdatesModel::answerSharing(bool answer, const Inventory& inventory) {
    // Copied before the first wait, after which the reference may no longer be valid.
    auto shared = std::make_shared<const Inventory>(inventory);
    setShareUnknownPlugins(answer);
    // Either answer settles the question, so the pending list is emptied at once instead of at the
    // next refresh.
    assign(pendingSubmissions_, Submissions{}, &UpdatesModel::pendingSubmissionsChanged);
    if (answer) {
        auto sending = sendUnknown(std::move(shared));
        co_await sending;
    }
}

// Skipped and hand-set versions.

QCoro::Task<> UpdatesModel::storeSkip(std::string id, std::optional<std::string> version) {
    // An empty `version` stands for no skipped version. A failed write is not reported: the
    // refresh below shows what the store really holds, so the row just keeps its old state.
    auto storing = offMainThread(this, [store = environment_.store, id = std::move(id),
                                        version = std::move(version), at = timestamp(now_())] {
        try {
            store->setSkippedVersion(id, version, at);
        } catch (const std::exception&) {
        }
    });
    co_await storing;
    // Before the first refresh there is no inventory to build a report from, and the stored skip
    // takes effect with the next one.
    if (inventory_) {
        auto refreshing = refreshWith(inventory_);
        co_await refreshing;
    }
}

// Stores the raw text of the version the row was decided against, which may be a hand-set one.
// Without a latest release there is nothing to skip, and a task that is already finished is
// returned, as this function is not a coroutine itself.
QCoro::Task<> UpdatesModel::skip(ProductUpdate update) {
    if (!update.latest) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    return storeSkip(update.productID, update.latest->rawVersion);
}

// Uses the ID with the "app|" prefix, under which `build` looks up applications.
QCoro::Task<> UpdatesModel::skip(AppUpdate update) {
    if (!update.latest) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    return storeSkip(update.productID(), update.latest->rawVersion);
}

QCoro::Task<> UpdatesModel::stopSkipping(ProductUpdate update) {
    return storeSkip(update.productID, std::nullopt);
}

QCoro::Task<> UpdatesModel::stopSkipping(AppUpdate update) {
    return storeSkip(update.productID(), std::nullopt);
}

// Gives false both for a text that is no version and for a failed write, and leaves the report
// alone in either case. An empty `version` passes the check and clears the entry.
QCoro::Task<bool> UpdatesModel::setManualVersion(std::string productID, std::optional<std::string> version,
                                                 const Inventory& inventory) {
    if (version) {
        version = trimmed(*version);
        if (!ReleaseValidator::isVersion(*version)) {
            co_return false;
        }
    }
    // Copied before the first wait, like in `answerSharing`.
    auto shared = std::make_shared<const Inventory>(inventory);
    auto storing = offMainThread(this, [store = environment_.store, productID = std::move(productID), version,
                                        at = timestamp(now_())] {
        try {
            store->setManualVersion(productID, version, at);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    });
    const bool stored = co_await storing;
    if (!stored) {
        co_return false; // the editor says it was not saved; the report still shows the old version
    }
    auto refreshing = refreshWith(std::move(shared));
    co_await refreshing;
    co_return true;
}

// Text of nothing but spaces and tabs clears the hand-set version instead of being refused as
// invalid: "  " becomes no version, " 2.1 " becomes "2.1".
QCoro::Task<bool> UpdatesModel::setManualVersionText(const std::string& text, std::string productID,
                                                     const Inventory& inventory) {
    auto version = trimmed(text);
    return setManualVersion(std::move(productID), version.empty() ? std::nullopt : std::optional(version),
                            inventory);
}

// Lookups.

std::optional<ProductUpdate> UpdatesModel::update(const std::string& productID) const {
    if (!report_) {
        return std::nullopt;
    }
    // The positions fit `report_` because `refreshWith` replaces both without a wait in between.
    const auto row = productRows_.find(productID);
    return row == productRows_.end() ? std::nullopt : std::optional(report_->products[row->second]);
}

UpdatesModel::ProductRows UpdatesModel::productRowsOf(const UpdateReport& report) {
    ProductRows rows;
    rows.reserve(report.products.size());
    for (std::size_t index = 0; index < report.products.size(); ++index) {
        // For a repeated ID the first row stays, as `try_emplace` does not overwrite;
        // `installerRequests` follows the same rule.
        rows.try_emplace(report.products[index].productID, index);
    }
    return rows;
}

std::optional<AppUpdate> UpdatesModel::appUpdate(const std::string& key) const {
    if (!report_) {
        return std::nullopt;
    }
    // Several copies of one application share a key; the first row in report order is returned.
    const auto row = std::find_if(report_->apps.begin(), report_->apps.end(),
                                  [&](const AppUpdate& app) { return app.key == key; });
    return row == report_->apps.end() ? std::nullopt : std::optional(*row);
}

std::optional<VendorUpdateStatus> UpdatesModel::vendor(const std::string& vendorKey) const {
    if (!report_) {
        return std::nullopt;
    }
    const auto entry = report_->vendors.find(vendorKey);
    return entry == report_->vendors.end() ? std::nullopt : std::optional(entry->second);
}

// Gives at most one request per ID. The first row with an ID decides, even if it yields no
// request, and a product takes precedence over an application with the same ID.
UpdatesModel::InstallerRequests UpdatesModel::installerRequests(const UpdateReport& report) {
    // The pointers lead into `report`, which is not changed here.
    std::vector<const AppUpdate*> apps;
    std::set<std::string> appIDs;
    for (const auto& app : report.apps) {
        if (appIDs.insert(app.productID()).second) {
            apps.push_back(&app);
        }
    }
    InstallerRequests requests;
    std::set<std::string> seen;
    for (const auto& product : report.products) {
        if (!seen.insert(product.productID).second) {
            continue;
        }
        if (auto entry = request(product.productID, product.name, product.state, product.latest,
                                 product.vendorKey, report)) {
            requests.emplace(product.productID, std::move(*entry));
        }
    }
    for (const auto* app : apps) {
        const auto id = app->productID();
        if (seen.contains(id)) {
            continue;
        }
        if (auto entry = request(id, app->name, app->state, app->latest, app->vendorKey, report)) {
            requests.emplace(id, std::move(*entry));
        }
    }
    return requests;
}

// Installer selection and downloads.

std::optional<DownloadRequest> UpdatesModel::downloadRequest(const std::string& id) const {
    const auto entry = installerRequests_.find(id);
    return entry == installerRequests_.end() ? std::nullopt : std::optional(entry->second);
}

// Deselecting works for any selected ID, while selecting needs an installer on offer. For other
// IDs nothing changes and no signal is sent.
void UpdatesModel::toggleSelection(const std::string& id) {
    if (selection_.erase(id) > 0) {
        emit selectionChanged();
    } else if (offersInstaller(id)) {
        selection_.insert(id);
        emit selectionChanged();
    }
}

void UpdatesModel::clearSelection() {
    assign(selection_, IDSet{}, &UpdatesModel::selectionChanged);
}

// Collapsing a brand also deselects its rows, so that no hidden row remains selected for download.
// Expanding it again does not bring the selection back.
void UpdatesModel::toggleBrand(const std::string& brand, const std::vector<std::string>& rows) {
    if (collapsedBrands_.erase(brand) > 0) {
        emit collapsedBrandsChanged();
        writeCollapsedBrands();
        return;
    }
    collapsedBrands_.insert(brand);
    emit collapsedBrandsChanged();
    writeCollapsedBrands();
    for (const auto& id : rows) {
        selection_.erase(id);
    }
    emit selectionChanged();
}

std::vector<DownloadRequest> UpdatesModel::installerChoices() const {
    std::vector<DownloadRequest> choices;
    for (const auto& id : selection_) {
        if (const auto entry = installerRequests_.find(id); entry != installerRequests_.end()) {
            choices.push_back(entry->second);
        }
    }
    const text::LocalizedStandardOrder order;
    // Sorted by name for display; requests with equal names keep the order they have in
    // `selection_`.
    std::stable_sort(choices.begin(), choices.end(), [&](const DownloadRequest& a, const DownloadRequest& b) {
        return order(a.name, b.name);
    });
    return choices;
}

// The free space stays unknown when the environment provides no way to ask for it.
InstallerConfirmation UpdatesModel::confirmation(const std::vector<DownloadRequest>& requests) const {
    const auto& folder = environment_.downloadsFolder;
    return InstallerConfirmation::of(requests, folder,
                                     environment_.freeSpace ? environment_.freeSpace(folder) : std::nullopt);
}

// An empty list clears a pending question instead of asking about nothing.
void UpdatesModel::askToDownload(const std::vector<DownloadRequest>& requests) {
    setPendingConfirmation(requests.empty() ? std::nullopt : OptionalRequests(requests));
}

void UpdatesModel::startDownloads(const std::vector<DownloadRequest>& requests) {
    if (!report_ || requests.empty()) {
        return;
    }
    // The teams are copied out of the report here, because the call below runs on the pool's
    // thread, while `report_` may be replaced on this one.
    std::map<std::string, std::vector<std::string>> teams;
    for (const auto& [key, vendor] : report_->vendors) {
        teams.emplace(key, vendor.teamIDs);
    }
    // Started requests leave the selection, whether they were selected or not.
    for (const auto& request : requests) {
        selection_.erase(request.id);
    }
    emit selectionChanged();
    downloaderCalls_.start([downloader = downloader_, requests, teams = std::move(teams)] {
        // The lookup refers to `teams` inside the enclosing closure, so it is valid only while
        // this call runs. An unknown vendor gives an empty list of teams.
        downloader->enqueue(requests, [&teams](const std::string& vendorKey) {
            const auto entry = teams.find(vendorKey);
            return entry == teams.end() ? std::vector<std::string>{} : entry->second;
        });
    });
}

// Goes through the same one-thread pool as `startDownloads`, which keeps it behind an enqueue
// started earlier.
void UpdatesModel::cancelDownload(const std::string& id) {
    downloaderCalls_.start([downloader = downloader_, id] { downloader->cancel(id); });
}

// Acts only on a download that has failed. The request comes from the present report, so a list
// refreshed since then supplies its current installer; if none is offered any more, nothing
// starts.
void UpdatesModel::retryDownload(const std::string& id) {
    const auto state = downloads_.find(id);
    if (state == downloads_.end() || !state->second.failed()) {
        return;
    }
    if (const auto request = downloadRequest(id)) {
        startDownloads({*request});
    }
}

} // namespace td
