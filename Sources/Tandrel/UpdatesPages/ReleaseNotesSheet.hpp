#pragma once
// The window-modal sheet in which the release notes of an update are read: the vendor's page in
// a private web view, and above it the part of the page about the version as plain text when it
// can be found, a loading notice while it is looked for, or a failure notice with "Try again".
// Links away from the vendor's site, downloads and new windows go to the browser through the
// workspace.

#include "Tandrel/Theme/CoalescedRebuild.hpp"
#include "Tandrel/Theme/ThemeTints.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesCoordinator.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesLoad.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesSheetContent.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesTarget.hpp"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace td {

class ReleaseNotesTextView;
class NotesWebWidget;
class Workspace;

class ReleaseNotesSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 760;
    static constexpr int sheetHeight = 620;

    /// A sheet over `parent` (object name "release-notes-sheet") for `target`; the page loads
    /// when the sheet is first shown. The workspace must outlive the sheet.
    ReleaseNotesSheet(ReleaseNotesTarget target, Workspace& workspace, QWidget* parent = nullptr);
    ~ReleaseNotesSheet() override;

    const ReleaseNotesTarget& target() const noexcept { return coordinator_->target(); }
    const ReleaseNotesLoad& load() const noexcept { return load_; }
    /// What the sheet shows now.
    const ReleaseNotesSheetContent& content() const noexcept { return content_; }
    /// Accepts a test server's certificate (PEM) for this sheet's pages; before the sheet is shown.
    void trustCertificate(QByteArray pem);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Clock;

    QWidget* makeHeader();
    QWidget* makeContent();
    QWidget* makeFooter();
    QWidget* makeCover(const char* name);
    void refresh();
    void openInBrowser();

    Workspace& workspace_;
    ReleaseNotesLoad load_;
    std::unique_ptr<Clock> clock_;
    NotesWebWidget* web_ = nullptr;
    std::unique_ptr<ReleaseNotesCoordinator> coordinator_;
    ReleaseNotesSheetContent content_;
    ThemeTints tints_;
    bool begun_ = false;
    QLabel* title_ = nullptr;
    QLabel* host_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* failureCover_ = nullptr;
    QWidget* loadingCover_ = nullptr;
    ReleaseNotesTextView* text_ = nullptr;
    QPushButton* toggle_ = nullptr;
    CoalescedRebuild refreshLater_{[this] { refresh(); }};
};

} // namespace td
