#pragma once
// The Updates page: the outcome of the last version-list check, as a panel while there is no list
// or nothing to update, else as the scrolling list of application and plug-in updates with the
// sharing question, the "Not checked" section and the installer controls. Rebuilds once per turn
// of the event loop from the models' changes; every click becomes one model or desktop call. It
// presents the installer confirmation sheet itself and hands release notes and hand-set versions
// to the window, which owns those sheets.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDApp/Updates/UpdateRows.hpp"
#include "TDPlatform/Calendar.hpp"
#include "Tandrel/Shell/LaunchOptions.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"
#include "Tandrel/UpdatesPages/InstallerConfirmSheet.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesRequest.hpp"
#include "Tandrel/UpdatesPages/UpdateRowActions.hpp"
#include "Tandrel/UpdatesPages/UpdatesPageContent.hpp"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>

class QStackedLayout;
class QVBoxLayout;

namespace td {

class DiskFacts;
class LibraryModel;
class PageScroll;
class Workspace;

class UpdatesPage final : public QWidget, private UpdateRowActions {
    Q_OBJECT

public:
    using OpenBrand = std::function<void(const std::string& brandID)>;
    using ShowPlugins = std::function<void()>;
    using NotesPresenter = std::function<void(const ReleaseNotesRequest&)>;
    using VersionEditorPresenter = std::function<void(const ProductUpdate&)>;
    using Clock = std::function<Calendar::Time()>;

    /// `sandbox` holds the start values the page applies when its list first shows, in a sandbox
    /// only: the brands to fold and the release notes to show. The models, the disk facts and the
    /// workspace must outlive the page.
    UpdatesPage(LibraryModel& model, Workspace& workspace, DiskFacts& disk, OpenBrand openBrand,
                ShowPlugins showPlugins, SandboxFlags sandbox = {}, QWidget* parent = nullptr);
    ~UpdatesPage() override;

    /// The window's search; an equal query changes nothing.
    void setQuery(const SearchQuery& query);
    const SearchQuery& query() const noexcept { return query_; }
    const UpdatesViewState& viewState() const noexcept { return view_; }
    void setFilter(SourceFilter filter);

    /// The release notes to show in the sheet; none once the sheet closed.
    const std::optional<ReleaseNotesRequest>& notes() const noexcept { return notes_; }
    /// Called for every release-notes request, and at once for one already recorded.
    void setNotesPresenter(NotesPresenter presenter);
    /// The window calls this when the release-notes sheet closes.
    void clearNotes() { notes_.reset(); }

    /// The product whose version is being set by hand; none once the editor closed.
    const std::optional<ProductUpdate>& editing() const noexcept { return editing_; }
    void setVersionEditorPresenter(VersionEditorPresenter presenter);
    void clearEditing() { editing_.reset(); }
    /// The editor's save action: the typed text as the product's hand-set version (a blank text
    /// clears it); false without an inventory or for a text that is not a version.
    QCoro::Task<bool> saveVersion(std::string productID, std::string text);

    /// Opens release notes in the sheet for an https address, else in the browser.
    void showNotes(const URL& url, const std::string& name, const std::optional<std::string>& version);

    /// For tests: the clock the texts are written with.
    void setClock(Clock clock);
    /// Runs a pending rebuild now.
    void rebuildNow() { rebuild_.flush(); }
    /// The description the page shows at present.
    UpdatesPageContent content() const;
    InstallerConfirmSheet* confirmSheet() const { return sheet_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // UpdateRowActions
    void toggleSelection(const std::string& id) override;
    void askToDownload(const DownloadRequest& request) override;
    void cancelDownload(const std::string& id) override;
    void retryDownload(const std::string& id) override;
    void reveal(const FileURL& file) override;
    void skip(const ProductUpdate& update) override;
    void skip(const AppUpdate& app) override;
    void stopSkipping(const ProductUpdate& update) override;
    void stopSkipping(const AppUpdate& app) override;
    void showNotes(const NotesLink& link) override;
    void openWebsite(const URL& url) override;
    void open(const OpenButton& button) override;
    void editVersion(const ProductUpdate& update) override;
    void useFoundVersion(const ProductUpdate& update) override;
    void showBrand(const std::string& vendor) override;
    void trashProduct(const std::string& productID) override;
    void trashBrand(const std::string& vendor) override;
    void toggleBrand(const std::string& vendor, const std::vector<std::string>& rows) override;
    void expand(const std::string& key) override;

    void rebuild();
    void buildPanel(const UpdatesPageContent& content);
    void buildList(const UpdatesPageContent& content);
    void addHeader(QVBoxLayout& column, const UpdatesPageContent& content);
    void addSubtitle(QVBoxLayout& column, const UpdatesPageContent& content);
    void addConsent(QVBoxLayout& column, const ConsentView& consent);
    void addNothingFound(QVBoxLayout& column, const std::string& title, const std::string& hint);
    void addPlugins(QVBoxLayout& column, const UpdatesPageContent& content);
    void addNotChecked(QVBoxLayout& column, const NotCheckedView& notChecked);
    void addFoundSkipped(QVBoxLayout& column, const std::vector<SkippedRowView>& rows);
    void addFooter(QVBoxLayout& column, const std::vector<std::string>& lines);
    QWidget* checkButton(bool isDownloading, QWidget* parent);
    void checkForUpdates();
    void answerSharing(bool answer);

    /// Opens, replaces or closes the installer sheet to match the pending confirmation.
    void followConfirmation();
    void closeSheet();
    /// Folds the `--collapse` brands and shows the `--release-notes` page, in a sandbox only.
    void applyLaunchFlags();

    LibraryModel& model_;
    Workspace& workspace_;
    DiskFacts& disk_;
    const OpenBrand openBrand_;
    const ShowPlugins showPlugins_;
    const SandboxFlags sandbox_;
    Clock now_;

    SearchQuery query_;
    UpdatesViewState view_;
    std::optional<ProductUpdate> editing_;
    std::optional<ReleaseNotesRequest> notes_;
    NotesPresenter notesPresenter_;
    VersionEditorPresenter versionEditor_;

    QStackedLayout* stack_ = nullptr;
    QWidget* panelHost_ = nullptr;
    PageScroll* scroll_ = nullptr;
    std::optional<UpdatesPageMode> shownMode_;
    QPointer<InstallerConfirmSheet> sheet_;
    CoalescedRebuild rebuild_;
};

} // namespace td
