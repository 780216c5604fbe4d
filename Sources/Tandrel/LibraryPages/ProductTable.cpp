/*
 * Shows products and their files as a tree and turns buttons, menu entries and clicks in rows into
 * calls on the library model. Selection and unfolding live in two sets of row identifiers: the
 * view's signals update the sets, and after new rows arrive the sets are written back to the view.
 * While syncing_ is set the signal handlers ignore the view, so changes made by the table itself
 * do not alter the sets. Moves resolve identifiers against the rows held at that moment, so a row
 * that has gone contributes nothing.
 */
#include "Tandrel/LibraryPages/ProductTable.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Desktop/Workspace.hpp"
#include "Tandrel/LibraryPages/ProductTableDelegate.hpp"
#include "Tandrel/LibraryPages/ProductTableModel.hpp"
#include "Tandrel/LibraryPages/VersionEditor.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

/// A tree whose right button opens the context menu without touching the selection, so that a
/// menu on a row outside the selection acts on that row and leaves the selection as it was.
class OutlineView final : public QTreeView {
public:
    using QTreeView::QTreeView;

    /// Called when the width the columns share changes.
    std::function<void()> widthChanged;

protected:
    // The callback is empty until the table sets it, hence the test. The base class handles the
    // event first, so the columns are fitted to a view that has already taken its new size.
    void resizeEvent(QResizeEvent* event) override {
        QTreeView::resizeEvent(event);
        if (widthChanged) {
            widthChanged();
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            // The press ends here because the base class would change the selection. The context
            // menu arrives as an event of its own, so it still opens.
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    }
};

/// Clears the product's hand-set version so that the version list's counts again.
QCoro::Task<> useFoundVersion(LibraryModel& model, std::string productID) {
    const auto inventory = model.inventory();
    if (!inventory) {
        co_return;
    }
    (void)co_await model.updates().setManualVersion(std::move(productID), std::nullopt, *inventory);
}

/// The version editor's save: false before the first scan, else whether the updates model took
/// the text.
QCoro::Task<bool> saveVersion(LibraryModel& model, std::string productID, std::string text) {
    const auto inventory = model.inventory();
    if (!inventory) {
        co_return false;
    }
    // The text is passed without a move, so it stays in the coroutine's frame until the awaited
    // call has finished.
    co_return co_await model.updates().setManualVersionText(text, std::move(productID), *inventory);
}

} // namespace

// The order of the steps matters: the item model is installed before the selection is connected,
// and the action bar exists before its colours and state are set.
ProductTable::ProductTable(LibraryModel& model, Workspace& workspace, QWidget* parent)
    : QWidget(parent), model_(model), workspace_(workspace) {
    setObjectName(QStringLiteral("product-table"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    items_ = new ProductTableModel(
        model_, [] { return std::chrono::system_clock::now(); }, Calendar::current(), this);
    auto* outline = new OutlineView(area);
    outline->widthChanged = [this] { fitColumns(); };
    view_ = outline;
    view_->setObjectName(QStringLiteral("product-table-view"));
    view_->setModel(items_);
    auto* delegate = new ProductTableDelegate(view_);
    view_->setItemDelegate(delegate);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure one row and use that height throughout, which holds only while the
    // delegate gives all rows the same height.
    view_->setUniformRowHeights(true);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Cells are not edited in place; a version is changed in the dialog opened by editVersion.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAllColumnsShowFocus(true);
    view_->header()->setSectionsMovable(false);
    view_->header()->setStretchLastSection(true);
    grid->addWidget(view_, 0, 0);
    noticeHolder_ = new QWidget(area);
    // The notice shares the grid cell of the tree and lies over it, so mouse events have to pass
    // through to the rows and scroll bars beneath.
    noticeHolder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* noticeLayout = new QVBoxLayout(noticeHolder_);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    noticeHolder_->hide();
    grid->addWidget(noticeHolder_, 0, 0, Qt::AlignCenter);
    column->addWidget(area, 1);
    column->addWidget(new Hairline(false, this));
    actionBar_ = makeActionBar();
    column->addWidget(actionBar_);

    // Setting a model on the view gives it a new selection model, so this connection has to come
    // after setModel; made earlier, it would have nothing to listen to.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProductTable::takeViewSelection);
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // Only unfolding by the user is recorded here; while the table restores rows, expanded_ is
        // the source and must not be written.
        if (const ProductRow* row = items_->rowAt(index); row != nullptr && !syncing_) {
            expanded_.insert(row->id);
        }
    });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (const ProductRow* row = items_->rowAt(index); row != nullptr && !syncing_) {
            expanded_.erase(row->id);
        }
    });
    connect(view_, &QWidget::customContextMenuRequested, this, &ProductTable::showContextMenu);
    connect(delegate, &ProductTableDelegate::fileActionPressed, this, &ProductTable::pressFileAction);
    // Connected before the first fit, so that widths set by the table pass through the same limits
    // as widths dragged by the user.
    connect(view_->header(), &QHeaderView::sectionResized, this,
            [this](int section, int, int width) { clampColumn(section, width); });
    // setRows refits only when the brand column appears or disappears, so the starting widths are
    // set here, with the same value that showsBrand_ starts with.
    applyColumnWidths(true);
    applyColours();
    updateActionBar();
}

ProductTable::~ProductTable() {
    // The editor's parent is the window, not the table, so it would outlive the table if it were
    // not deleted here. The pointer turns null by itself when the editor is destroyed first.
    if (editor_) {
        delete editor_.data();
    }
}

QWidget* ProductTable::makeActionBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("product-action-bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(8);
    selectedCount_ = new QLabel(bar);
    selectedCount_->setObjectName(QStringLiteral("product-selected-count"));
    row->addWidget(selectedCount_);
    row->addStretch();
    const std::pair<OperationKind, const char*> moves[] = {
        {OperationKind::moveToUnused, "product-move-unused"},
        {OperationKind::turnBackOn, "product-turn-on"},
        {OperationKind::moveToTrash, "product-move-trash"}};
    for (const auto& [kind, name] : moves) {
        const RowMenuItem item = kind == OperationKind::moveToUnused ? RowMenuItem::moveToUnused
                                 : kind == OperationKind::turnBackOn ? RowMenuItem::turnBackOn
                                                                     : RowMenuItem::moveToTrash;
        auto* button = new QPushButton(qText(rowMenuTitle(item)), bar);
        button->setObjectName(QString::fromLatin1(name));
        // The selection is read at the click, not when the button is made, so the button acts on
        // whatever is selected by then.
        connect(button, &QPushButton::clicked, this, [this, move = kind] { act(move, selection_); });
        row->addWidget(button);
    }
    return bar;
}

VersionEditor* ProductTable::editor() const {
    return editor_.data();
}

const ProductRows& ProductTable::rows() const {
    return items_->rows();
}

// Swaps the rows in three stages: the scroll position is saved, the rows are replaced with the
// view's signals ignored, and then selection, unfolding and scroll position are put back from what
// was kept.
void ProductTable::setRows(ProductRows rows, bool showsBrand, std::optional<PluginFormat> format) {
    format_ = format;
    const int scrolled = view_->verticalScrollBar()->value();
    {
        // Replacing the rows can make the view drop its selected and unfolded rows. The blocker
        // and syncing_ keep that loss from reaching selection_ and expanded_, which are needed
        // just below to restore them.
        const QSignalBlocker quiet(view_->selectionModel());
        syncing_ = true;
        items_->setRows(std::move(rows), showsBrand);
        syncing_ = false;
    }
    if (showsBrand != showsBrand_) {
        applyColumnWidths(showsBrand);
    }
    showSelectionAndExpansion();
    // A scroll bar limits a value to its current range, and unfolded rows lengthen that range, so
    // the position is restored only after the rows are unfolded.
    view_->verticalScrollBar()->setValue(scrolled);
    updateActionBar();
}

void ProductTable::resetState() {
    selection_.clear();
    expanded_.clear();
    if (editor_) {
        // Rejecting runs the finished handler from editVersion at once, which clears editing_ and
        // editor_.
        editor_->reject();
    }
    // The sets are already empty, so the view is cleared to match them without its signals being
    // handled.
    syncing_ = true;
    view_->clearSelection();
    view_->collapseAll();
    syncing_ = false;
    view_->verticalScrollBar()->setValue(0);
    updateActionBar();
}

void ProductTable::setNotice(const std::optional<QString>& title) {
    // An unchanged title keeps the existing widget, so repeated rebuilds during a search do not
    // recreate it.
    const bool same = notice_ != nullptr && title && notice_->title() == *title;
    if (same) {
        return;
    }
    // Deleting a null pointer does nothing, and deleting a widget also takes it out of its layout,
    // so the holder never contains two notices.
    delete notice_;
    notice_ = nullptr;
    if (title) {
        notice_ = new NoSearchResults(*title, std::nullopt, noticeHolder_);
        noticeHolder_->layout()->addWidget(notice_);
        // At its ideal size: the title on one line, as far as the table is wide.
        if (const auto* text = notice_->findChild<QLabel*>(); text != nullptr) {
            // For example, a title 180 pixels wide gets 182 in a table 600 wide, but only 150 in a
            // table 150 wide.
            noticeHolder_->setMinimumWidth(
                std::min(text->fontMetrics().horizontalAdvance(*title) + 2, view_->width()));
        }
    }
    noticeHolder_->setVisible(title.has_value());
}

ActionBarState ProductTable::actionBarState() const {
    return actionBar(selection_, items_->rows().rows);
}

// Applies only the differences the view reports. Copying the view's whole selection instead would
// lose the selected identifiers whose rows a search has hidden.
void ProductTable::takeViewSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) {
        return;
    }
    for (const QModelIndex& index : deselected.indexes()) {
        // Whole rows are selected, so a row is reported once for each column; the first column
        // stands for the row.
        if (const ProductRow* row = items_->rowAt(index); row != nullptr && index.column() == 0) {
            selection_.erase(row->id);
        }
    }
    for (const QModelIndex& index : selected.indexes()) {
        if (const ProductRow* row = items_->rowAt(index); row != nullptr && index.column() == 0) {
            selection_.insert(row->id);
        }
    }
    updateActionBar();
}

// Writes selection_ and expanded_ to the view. Identifiers without a row are skipped but stay in
// the sets, so they take effect again when their rows return.
void ProductTable::showSelectionAndExpansion() {
    syncing_ = true;
    QItemSelection shown;
    const auto& rows = items_->rows().rows;
    const auto add = [&](const QModelIndex& index) {
        // The range runs to the last column because a selection made through the selection model
        // is not widened to whole rows by the view's selection behaviour.
        shown.select(index, index.siblingAtColumn(productColumnCount - 1));
    };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const QModelIndex index = items_->indexOf(row, std::nullopt);
        if (expanded_.contains(rows[row].id)) {
            view_->expand(index);
        }
        if (selection_.empty()) {
            continue;
        }
        if (selection_.contains(rows[row].id)) {
            add(index);
        }
        for (std::size_t child = 0; child < rows[row].children.size(); ++child) {
            if (selection_.contains(rows[row].children[child].id)) {
                add(items_->indexOf(row, child));
            }
        }
    }
    // One call replaces the old selection with the collected ranges; when none were collected it
    // leaves the view with nothing selected.
    view_->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void ProductTable::updateActionBar() {
    const ActionBarState state = actionBarState();
    selectedCount_->setText(qText(state.text));
    actionBar_->setEnabled(state.enabled);
}

void ProductTable::act(OperationKind kind, const RowIDs& ids) {
    const auto inventory = model_.inventory();
    if (!inventory) {
        return;
    }
    // Rows are looked up among those now in the table, so selected identifiers hidden by a search
    // add no files, and format_ narrows the files taken through product rows.
    model_.prepare(kind, moveSelection(kind, ids, items_->rows().rows, format_, *inventory),
                   BatchOrigin::selection());
}

// With A, B and C selected and C hidden by a search, a click on B gives A and B, while a click on
// an unselected D gives D alone. Where there is no row the result is empty and no menu opens.
RowIDs ProductTable::contextRows(const QModelIndex& index) const {
    const ProductRow* row = items_->rowAt(index);
    if (row == nullptr) {
        return {};
    }
    if (selection_.contains(row->id)) {
        return visibleSelection(selection_, items_->rows().rows);
    }
    return {row->id};
}

// Each move action holds its own copy of the identifiers, so it acts on the rows the menu was
// opened for even if the selection changes meanwhile.
std::unique_ptr<QMenu> ProductTable::makeMenu(const RowIDs& ids) {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("product-row-menu"));
    const RowMenu items =
        rowMenu(ids, items_->rows().rows, [this](const std::string& id) { return model_.visibleUpdate(id); });
    for (const RowMenuItem item : items.items) {
        if (item == RowMenuItem::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(qText(rowMenuTitle(item)));
        switch (item) {
        case RowMenuItem::moveToUnused:
            connect(action, &QAction::triggered, this,
                    [this, ids] { act(OperationKind::moveToUnused, ids); });
            break;
        case RowMenuItem::turnBackOn:
            connect(action, &QAction::triggered, this, [this, ids] { act(OperationKind::turnBackOn, ids); });
            break;
        case RowMenuItem::moveToTrash:
            connect(action, &QAction::triggered, this, [this, ids] { act(OperationKind::moveToTrash, ids); });
            break;
        case RowMenuItem::setVersion:
            // rowMenu adds this entry and the next only when it has found an update, so the value
            // is present here. It is copied because the local menu description ends with this
            // function.
            connect(action, &QAction::triggered, this,
                    [this, update = *items.update] { editVersion(update); });
            break;
        case RowMenuItem::useFoundVersion:
            connect(action, &QAction::triggered, this,
                    [this, id = items.update->productID] { startDetached(useFoundVersion(model_, id)); });
            break;
        case RowMenuItem::showInFinder:
            connect(action, &QAction::triggered, this, [this, ids] {
                // The files are looked up when the entry is chosen; if the rows have gone by then,
                // nothing is revealed.
                const auto urls = urlsFor(ids, items_->rows().rows);
                if (!urls.empty()) {
                    workspace_.reveal(urls);
                }
            });
            break;
        case RowMenuItem::separator:
            break;
        }
    }
    return menu;
}

void ProductTable::showContextMenu(const QPoint& position) {
    const RowIDs ids = contextRows(view_->indexAt(position));
    if (ids.empty()) {
        return;
    }
    const auto menu = makeMenu(ids);
    // The call returns only after the menu closes, so the menu can be owned by this function. The
    // position is relative to the viewport, not to the view with its header.
    menu->exec(view_->viewport()->mapToGlobal(position));
}

void ProductTable::editVersion(const ProductUpdate& update) {
    if (editor_) {
        // Closing the old editor clears editing_ through its finished handler, so this has to
        // happen before the new value is stored.
        editor_->reject();
    }
    editing_ = update;
    auto* editor = new VersionEditor(
        update,
        [&model = model_, id = update.productID](std::string text) {
            return saveVersion(model, id, std::move(text));
        },
        window());
    editor_ = editor;
    connect(editor, &QDialog::finished, this, [this, editor] {
        // The comparison keeps an earlier editor that finishes late from clearing the state of the
        // one that replaced it.
        if (editor_ == editor) {
            editing_.reset();
            editor_ = nullptr;
        }
        // The editor is still sending its signal here, so its deletion is left to the event loop.
        editor->deleteLater();
    });
    editor->open();
}

void ProductTable::pressFileAction(const QModelIndex& index) {
    const ProductRow* row = items_->rowAt(index);
    if (row == nullptr || !row->isFileRow()) {
        return;
    }
    // Acts on this one file whatever is selected; the file's state decides which operation is
    // prepared.
    model_.prepare(fileAction(row->file->state).kind, std::vector<FileURL>{row->file->url},
                   BatchOrigin::selection());
}

void ProductTable::applyColumnWidths(bool showsBrand) {
    showsBrand_ = showsBrand;
    // Visibility is settled before fitting, because fitColumns leaves hidden columns alone.
    view_->setColumnHidden(static_cast<int>(ProductColumn::brand), !showsBrand);
    fitColumns();
}

void ProductTable::fitColumns() {
    const auto widths = fitColumnWidths(showsBrand_, view_->viewport()->width());
    for (int column = 0; column < productColumnCount; ++column) {
        if (!view_->isColumnHidden(column)) {
            view_->header()->resizeSection(column, widths[static_cast<std::size_t>(column)]);
        }
    }
}

void ProductTable::clampColumn(int column, int width) {
    if (column < 0 || column >= productColumnCount || view_->isColumnHidden(column)) {
        return;
    }
    const ColumnWidths widths = columnWidths(static_cast<ProductColumn>(column), showsBrand_);
    // With limits of 80 and 200, a drag to 50 gives 80 and one to 260 gives 200; without a
    // maximum, 260 stays.
    const int clamped = std::max(widths.minimum, widths.maximum ? std::min(width, *widths.maximum) : width);
    if (clamped != width) {
        // This resize sends the signal that leads here again. The second call finds the width
        // already within its limits and stops, so the recursion ends.
        view_->header()->resizeSection(column, clamped);
    }
}

void ProductTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours are stored as fixed values in the child palettes, so they have to be looked up
    // again when the appearance changes.
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
    }
}

void ProductTable::applyColours() {
    QPalette palette = view_->palette();
    const QColor background = themeColor(ThemeColor::tdBg, *this);
    palette.setColor(QPalette::Base, background);
    // Both base roles get the same colour, so rows would look alike even with alternating colours
    // switched on.
    palette.setColor(QPalette::AlternateBase, background);
    view_->setPalette(palette);
    QPalette muted = selectedCount_->palette();
    muted.setColor(QPalette::WindowText, themeColor(ThemeColor::tdMute, *this));
    selectedCount_->setPalette(muted);
}

} // namespace td
