#pragma once
// Draws the product table's cells: texts in their theme colours, file paths in the path font, a
// product's format chips, and a file row's note with the small button of its move, which it
// reports when pressed. No cell holds a widget, so the table stays light at any size.

#include <QStyledItemDelegate>

namespace td {

struct FileAction;

class ProductTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// Every row is this high: room for a chip and a small button.
    static constexpr int rowHeight = 26;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// Where the button of a file row's move lies in a Status cell at `cell`.
    static QRect buttonRect(const QStyleOptionViewItem& option, const FileAction& action);

signals:
    /// The button of the file row at `index` was pressed.
    void fileActionPressed(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintChips(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFileAction(QPainter& painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
};

} // namespace td
