#pragma once
// The issues page: what the scan found wrong among the plug-in files, grouped by kind, each issue
// with its fix and a way to ignore it, each group with one button that fixes all of it, and the
// ignored issues below. Fixes only prepare an operation for the confirmation sheet; the page
// rebuilds from the library model at most once per turn of the event loop.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDPlatform/Calendar.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/LibraryPages/IssuesPageDescription.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace td {

class LibraryModel;
class PageScroll;

class IssuesPage final : public QWidget {
    Q_OBJECT

public:
    /// Times are written in `calendar`; paths are shortened by the current user's home folder.
    explicit IssuesPage(LibraryModel& model, QWidget* parent = nullptr,
                        Calendar calendar = Calendar::current());

    void setQuery(const SearchQuery& query);

    const IssuesPageDescription& description() const noexcept { return description_; }
    const IssuesViewState& viewState() const noexcept { return state_; }
    /// Runs a rebuild that is waiting for the event loop now.
    void flush() { rebuildLater_.flush(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    IssuesInputs inputs() const;
    void scheduleRebuild() { rebuildLater_.schedule(); }
    void rebuild();
    void showEmptyPanel();
    void showList();
    QWidget* makeEmptyNotice();
    QWidget* makeGroup(const IssuesPageGroup& group);
    QWidget* makeGroupHeader(const IssuesPageGroup& group);
    QWidget* makeIssueRow(const IssuesPageRow& row);
    QWidget* makeHiddenRow(const IssuesPageGroup& group);
    QWidget* makeIgnoredSection();
    QWidget* makeIgnoredRow(const IgnoredIssueRow& row);
    QPushButton* makeScanButton();
    void toggleGroup(IssueKind kind);
    void setShowIgnored(bool show);

    LibraryModel& model_;
    const Calendar calendar_;
    const FileURL home_;
    SearchQuery query_;
    IssuesViewState state_;
    IssuesPageDescription description_;
    bool built_ = false;
    QVBoxLayout* layout_ = nullptr;
    PageScroll* scroll_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    CoalescedRebuild rebuildLater_{[this] { rebuild(); }};
};

} // namespace td
