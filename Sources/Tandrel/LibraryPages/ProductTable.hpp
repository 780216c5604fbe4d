#pragma once
// The lower half of the brand page: the outline table of products unfolding into their files,
// with the bar of moves for the selected rows under it. The selection is kept by row identifier,
// so it outlives a search that hides some of its rows and a rescan that makes new rows; it and the
// open version editor are the table's own state, cleared only by `resetState`. Every command is one
// call of a model operation.

#include "TDApp/Updates/UpdateRows.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "Tandrel/LibraryPages/ProductRow.hpp"
#include "Tandrel/LibraryPages/ProductTableActions.hpp"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QTreeView;
class QItemSelection;
class QModelIndex;

namespace td {

class LibraryModel;
class NoSearchResults;
class ProductTableModel;
class VersionEditor;
class Workspace;

// No Q_OBJECT: the table declares no signals, and moc cannot read the headers of its row types.
class ProductTable final : public QWidget {
public:
    ProductTable(LibraryModel& model, Workspace& workspace, QWidget* parent = nullptr);
    ~ProductTable() override;

    /// Shows `rows`, keeping the selection, the unfolded products and the scroll position.
    void setRows(ProductRows rows, bool showsBrand, std::optional<PluginFormat> format);
    /// A fresh table: nothing selected or unfolded, the version editor closed.
    void resetState();
    /// Shows the notice centred over the table; none hides it.
    void setNotice(const std::optional<QString>& title);

    const ProductRows& rows() const;
    /// Every selected row identifier, shown or not.
    const RowIDs& selection() const noexcept { return selection_; }
    ActionBarState actionBarState() const;

    /// Moves the files of the rows named by `ids`; nothing before the first scan.
    void act(OperationKind kind, const RowIDs& ids);
    /// The rows a context menu at the row `index` acts on: the shown selection when the row is
    /// selected, else that row alone.
    RowIDs contextRows(const QModelIndex& index) const;
    /// The context menu for the rows named by `ids`, its actions wired to the table.
    std::unique_ptr<QMenu> makeMenu(const RowIDs& ids);
    /// Opens the version editor for `update`, closing one already open.
    void editVersion(const ProductUpdate& update);

    QTreeView& view() const noexcept { return *view_; }
    ProductTableModel& itemModel() const noexcept { return *items_; }
    /// The open version editor, or null.
    VersionEditor* editor() const;
    /// The product whose version is being edited.
    const std::optional<ProductUpdate>& editing() const noexcept { return editing_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeActionBar();
    void takeViewSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void showSelectionAndExpansion();
    void updateActionBar();
    void showContextMenu(const QPoint& position);
    void pressFileAction(const QModelIndex& index);
    void applyColumnWidths(bool showsBrand);
    /// Shares the view's width among the columns as their widths allow.
    void fitColumns();
    void clampColumn(int column, int width);
    void applyColours();

    LibraryModel& model_;
    Workspace& workspace_;
    std::optional<PluginFormat> format_;
    RowIDs selection_;
    /// The unfolded product rows, by identifier.
    RowIDs expanded_;
    std::optional<ProductUpdate> editing_;
    QPointer<VersionEditor> editor_;
    ProductTableModel* items_ = nullptr;
    QTreeView* view_ = nullptr;
    NoSearchResults* notice_ = nullptr;
    QWidget* noticeHolder_ = nullptr;
    QWidget* actionBar_ = nullptr;
    QLabel* selectedCount_ = nullptr;
    /// Set while the view is made to show `selection_` and `expanded_`.
    bool syncing_ = false;
    bool showsBrand_ = true;
};

} // namespace td
