/*
 * Presents products and their files as a two-level tree. An index carries its level in its
 * internal id: 0 for a product, the product's row plus one for a file, and `rowAt`, `parent` and
 * `rowCount` all rely on this. `data` finds the row and hands over to `productData` or `fileData`,
 * whose roles tell the delegate how to paint. A product's status, latest release and chips are
 * worked out on first request and kept in `cells_` until `setRows` replaces the rows.
 */
#include "Tandrel/LibraryPages/ProductTableModel.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Texts/QtText.hpp"

#include <QStringList>

namespace td {
namespace {

// Gives the chips cell a plain text form, the labels separated by spaces, for readers that ask for
// the display role.
QString chipLabels(const std::vector<FormatChipLook>& chips) {
    QStringList labels;
    for (const FormatChipLook& chip : chips) {
        labels << qText(chip.label);
    }
    return labels.join(QLatin1Char(' '));
}

/// The row number of a child's parent plus one in a child index; 0 in a product row's index.
quintptr parentTag(std::size_t parentRow) {
    // The added 1 keeps children of product row 0 apart from product rows, whose tag is 0. Files
    // of product row 4 carry 5, and `parent` subtracts the 1 again.
    return static_cast<quintptr>(parentRow) + 1;
}

} // namespace

ProductTableModel::ProductTableModel(const LibraryModel& model, Clock now, Calendar calendar, QObject* parent)
    : QAbstractItemModel(parent), model_(model), now_(std::move(now)), calendar_(std::move(calendar)) {}

// Compares identifiers and their order on both levels, not contents. The sizes are checked before
// the elements, so the indexing below stays within both lists.
bool ProductTableModel::sameShape(const std::vector<ProductRow>& a, const std::vector<ProductRow>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t row = 0; row < a.size(); ++row) {
        if (a[row].id != b[row].id || a[row].children.size() != b[row].children.size()) {
            return false;
        }
        for (std::size_t child = 0; child < a[row].children.size(); ++child) {
            if (a[row].children[child].id != b[row].children[child].id) {
                return false;
            }
        }
    }
    return true;
}

void ProductTableModel::setRows(ProductRows rows, bool showsBrand) {
    // Showing or hiding the brand takes the reset path even when the rows are the same.
    if (sameShape(rows_.rows, rows.rows) && showsBrand == showsBrand_) {
        // The same rows with new contents: one layout change, which keeps the selection and the
        // unfolded rows. A change of data per product's files would cost a tree view a search of
        // its rows each, for every folded product.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
        // Persistent indexes need no update here, because each identifier keeps its position and
        // its parent's tag.
        rows_ = std::move(rows);
        // Clears the cached cells and matches their number to the rows. Without this, old statuses
        // and versions would be shown for the new contents.
        cells_.assign(rows_.rows.size(), std::nullopt);
        emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
        return;
    }
    // Rows were added, removed or reordered, or the brand setting changed, so old indexes may no
    // longer fit. The rows, the setting and the cache must all change between the begin and end
    // calls, since views read the model again after the reset.
    beginResetModel();
    rows_ = std::move(rows);
    showsBrand_ = showsBrand;
    cells_.assign(rows_.rows.size(), std::nullopt);
    endResetModel();
}

// The pointer leads into `rows_` and is good until the next `setRows`. Apart from validity nothing
// is checked, so the index must come from this model and its current rows.
const ProductRow* ProductTableModel::rowAt(const QModelIndex& index) const {
    if (!index.isValid()) {
        return nullptr;
    }
    const auto tag = index.internalId();
    if (tag == 0) {
        return &rows_.rows[static_cast<std::size_t>(index.row())];
    }
    return &rows_.rows[tag - 1].children[static_cast<std::size_t>(index.row())];
}

// Builds an index in the first column without checking bounds, so the caller must pass positions
// that exist.
QModelIndex ProductTableModel::indexOf(std::size_t row, std::optional<std::size_t> child) const {
    if (!child) {
        return createIndex(static_cast<int>(row), 0, quintptr(0));
    }
    return createIndex(static_cast<int>(*child), 0, parentTag(row));
}

QModelIndex ProductTableModel::index(int row, int column, const QModelIndex& parent) const {
    // `rowCount` returns 0 for a file row and for a parent outside the first column. A valid
    // parent that passes this check is therefore a product row, and its row number can serve as
    // the tag.
    if (row < 0 || column < 0 || column >= productColumnCount || row >= rowCount(parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, quintptr(0));
    }
    return createIndex(row, column, parentTag(static_cast<std::size_t>(parent.row())));
}

QModelIndex ProductTableModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) {
        return {};
    }
    // The tag alone gives the parent's row, so no search is needed. The column is 0 because
    // children hang only from the first column.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int ProductTableModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return static_cast<int>(rows_.rows.size());
    }
    // Files have no children, and neither do a product's cells outside the first column.
    if (parent.column() != 0 || parent.internalId() != 0) {
        return 0;
    }
    return static_cast<int>(rows_.rows[static_cast<std::size_t>(parent.row())].children.size());
}

int ProductTableModel::columnCount(const QModelIndex&) const {
    return productColumnCount;
}

Qt::ItemFlags ProductTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() != 0) {
        // Spares views from asking for children of file rows.
        flags |= Qt::ItemNeverHasChildren;
    }
    return flags;
}

QVariant ProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= productColumnCount) {
        return {};
    }
    return qText(columnTitle(static_cast<ProductColumn>(section)));
}

// Takes a product row's number, as it dereferences the row's product. The reference returned holds
// until the next `setRows`.
const ProductTableModel::ProductCells& ProductTableModel::cellsOf(std::size_t row) const {
    auto& cells = cells_[row];
    // One computation serves all roles and columns that need these cells. The time is read here
    // too, so the help of the Latest cell stays as of the first request until the rows are set
    // again.
    if (!cells) {
        const Product& product = *rows_.rows[row].product;
        cells = ProductCells{statusText(model_.status(product)),
                             latestCell(model_.visibleUpdate(product.id), now_(), calendar_),
                             productChips(product, rows_.inventory.get())};
    }
    return *cells;
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const {
    const ProductRow* row = rowAt(index);
    if (row == nullptr) {
        return {};
    }
    const auto column = static_cast<ProductColumn>(index.column());
    // A product row is passed by number because the cache is indexed by it. A file row has no
    // cache entry and is passed itself.
    return row->isFileRow() ? fileData(*row, column, role)
                            : productData(static_cast<std::size_t>(index.row()), column, role);
}

QVariant ProductTableModel::productData(std::size_t row, ProductColumn column, int role) const {
    const ProductRow& product = rows_.rows[row];
    switch (column) {
    case ProductColumn::plugin:
        return role == Qt::DisplayRole ? QVariant(qText(product.product->name)) : QVariant();
    case ProductColumn::brand:
        if (role == Qt::DisplayRole) {
            // A hidden brand reads as empty text, in step with the zero width that `columnWidths`
            // gives the column.
            return showsBrand_ ? qText(std::string(product.brandName)) : QString();
        }
        return role == themeColorRole ? QVariant(static_cast<int>(ThemeColor::tdInk2)) : QVariant();
    case ProductColumn::formats:
        if (role == Qt::DisplayRole) {
            return chipLabels(cellsOf(row).chips);
        }
        // Answering this role makes the delegate paint chips instead of the display text.
        return role == chipsRole ? QVariant::fromValue(cellsOf(row).chips) : QVariant();
    case ProductColumn::installed:
        if (role == Qt::DisplayRole) {
            return qText(versionText(product));
        }
        return role == themeColorRole ? QVariant(static_cast<int>(ThemeColor::tdInk)) : QVariant();
    case ProductColumn::latest: {
        const LatestCell& latest = cellsOf(row).latest;
        switch (role) {
        case Qt::DisplayRole:
            return qText(latest.text.text);
        case Qt::ToolTipRole:
            // Without help the variant is invalid, so no tooltip appears.
            return latest.help ? QVariant(qText(*latest.help)) : QVariant();
        case themeColorRole:
            return static_cast<int>(latest.text.color);
        default:
            return {};
        }
    }
    case ProductColumn::status: {
        const ColoredText& status = cellsOf(row).status;
        if (role == Qt::DisplayRole) {
            return qText(status.text);
        }
        return role == themeColorRole ? QVariant(static_cast<int>(status.color)) : QVariant();
    }
    }
    return {};
}

QVariant ProductTableModel::fileData(const ProductRow& row, ProductColumn column, int role) const {
    switch (column) {
    case ProductColumn::plugin:
        switch (role) {
        case Qt::DisplayRole:
        // The tooltip repeats the path because the delegate may shorten it in the cell.
        case Qt::ToolTipRole:
            return qText(row.file->url.path());
        case themeColorRole:
            return static_cast<int>(ThemeColor::tdInk2);
        case pathFontRole:
            return true;
        default:
            return {};
        }
    case ProductColumn::brand:
    case ProductColumn::latest:
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    case ProductColumn::formats:
        if (role == Qt::DisplayRole) {
            return qText(architecturesText(row.file->architectures));
        }
        return role == themeColorRole ? QVariant(static_cast<int>(ThemeColor::tdInk2)) : QVariant();
    case ProductColumn::installed:
        if (role == Qt::DisplayRole) {
            return qText(versionText(row));
        }
        return role == themeColorRole ? QVariant(static_cast<int>(ThemeColor::tdInk2)) : QVariant();
    case ProductColumn::status: {
        const FileAction action = fileAction(row.file->state);
        if (role == Qt::DisplayRole) {
            // The display text joins what the delegate draws separately, for example "In Unused ·
            // Turn back on". An active file has no note and shows the button's text alone.
            return action.note ? qText(action.note->text + " · " + action.button) : qText(action.button);
        }
        // No other cell answers this role, so the delegate draws and reacts to a button only here.
        return role == fileActionRole ? QVariant::fromValue(action) : QVariant();
    }
    }
    return {};
}

} // namespace td
