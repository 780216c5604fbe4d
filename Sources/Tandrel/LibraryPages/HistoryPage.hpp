#pragma once
// The history page: every batch of file changes from the journal, newest first, with what was
// acted on and what was done, the file or files it moved and the controls to try failed moves
// again and to undo it, and the first scan at the bottom. Undo goes through the confirmation
// sheet; the page rebuilds from the library model at most once per turn of the event loop.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDPlatform/Calendar.hpp"
#include "TDPlatform/FileURL.hpp"
#include "Tandrel/LibraryPages/HistoryPageDescription.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLayout;
class QVBoxLayout;

namespace td {

class LibraryModel;
class PageScroll;

class HistoryPage final : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<Calendar::Time()>;

    /// `showPlugins` selects All Plugins in the sidebar. Times are written for the clock's present
    /// in `calendar`; paths are shortened by the current user's home folder.
    HistoryPage(LibraryModel& model, std::function<void()> showPlugins, QWidget* parent = nullptr,
                Clock now = systemClock(), Calendar calendar = Calendar::current());

    static Clock systemClock();

    void setQuery(const SearchQuery& query);

    const HistoryPageDescription& description() const noexcept { return description_; }
    /// Runs a rebuild that is waiting for the event loop now.
    void flush() { rebuildLater_.flush(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    HistoryInputs inputs() const;
    void scheduleRebuild() { rebuildLater_.schedule(); }
    void rebuild();
    void showEmptyPanel();
    void showList();
    QWidget* makeRow(const HistoryRow& row);
    QWidget* makeFirstScanRow(const HistoryFirstScanRow& row);
    /// The time column, then `texts`, then a spacer: the start of every row.
    QHBoxLayout* rowStart(const std::string& time, QLayout* lines);

    LibraryModel& model_;
    const std::function<void()> showPlugins_;
    const Clock now_;
    const Calendar calendar_;
    const FileURL home_;
    SearchQuery query_;
    HistoryPageDescription description_;
    bool built_ = false;
    QVBoxLayout* layout_ = nullptr;
    PageScroll* scroll_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    CoalescedRebuild rebuildLater_{[this] { rebuild(); }};
};

} // namespace td
