#pragma once
// The library window's left column: the five pages with their counts, then the brands under a
// header with the sort menu and a search field. Its rows' selection is the window's selection; the
// rows follow the library model, rebuilt at most once per turn of the event loop.

#include "Tandrel/Shell/SidebarDescription.hpp"
#include "Tandrel/Shell/SidebarItem.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QTimer>
#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace td {

class LibraryModel;

class Sidebar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 200;
    static constexpr int idealColumnWidth = 240;

    explicit Sidebar(LibraryModel& model, QWidget* parent = nullptr);

    const SidebarSelection& selection() const noexcept { return selection_; }
    /// Takes the window's selection, for instance from a page that opens a brand; not reported
    /// back through `selectionChanged`.
    void setSelection(SidebarSelection selection);

    /// What the rows show now.
    const SidebarDescription& description() const noexcept { return description_; }

    QSize sizeHint() const override;

signals:
    /// The user changed the selection.
    void selectionChanged(const td::SidebarSelection& selection);

private:
    void buildFixedRows();
    QWidget* makeBrandsHeader();
    void scheduleRebuild();
    void rebuild();
    void showPages();
    void showBrands();
    void showSelection();
    void takeUserSelection();
    void toggleShowAllBrands();

    LibraryModel& model_;
    SidebarViewState view_;
    SidebarSelection selection_;
    SidebarDescription description_;
    CoalescedRebuild rebuildLater_{[this] { rebuild(); }};
    QListWidget* list_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* sortButton_ = nullptr;
    QAction* sortByName_ = nullptr;
    QAction* sortByCount_ = nullptr;
    QListWidgetItem* expandItem_ = nullptr;
    QPushButton* expandButton_ = nullptr;
    /// Set while the rows' selection is being made to match `selection_`.
    bool showingSelection_ = false;
};

} // namespace td
