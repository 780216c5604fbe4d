#pragma once
// The product table's rows as a Qt item model: product rows at the top level, each with its file
// rows as children, six columns. The cells come from the pure cell functions; a product row's
// status, latest release and chips are asked of the library model once per row and kept until the
// rows are replaced.

#include "TDPlatform/Calendar.hpp"
#include "Tandrel/LibraryPages/ProductRow.hpp"
#include "Tandrel/LibraryPages/ProductTableCells.hpp"

#include <QAbstractItemModel>
#include <functional>
#include <optional>
#include <vector>

namespace td {

class LibraryModel;

class ProductTableModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    /// A cell's text colour, a `ThemeColor` as an int; none for the default colour.
    static constexpr int themeColorRole = Qt::UserRole + 1;
    /// The Formats cell of a product row: its chips, a `std::vector<FormatChipLook>`.
    static constexpr int chipsRole = Qt::UserRole + 2;
    /// The Status cell of a file row: its `FileAction`.
    static constexpr int fileActionRole = Qt::UserRole + 3;
    /// Whether a cell shows the path font.
    static constexpr int pathFontRole = Qt::UserRole + 4;

    using Clock = std::function<Calendar::Time()>;

    ProductTableModel(const LibraryModel& model, Clock now, Calendar calendar, QObject* parent = nullptr);

    /// Shows `rows`. Rows with the same identifiers in the same places only refresh their cells;
    /// other rows reset the model.
    void setRows(ProductRows rows, bool showsBrand);
    const ProductRows& rows() const noexcept { return rows_; }
    bool showsBrand() const noexcept { return showsBrand_; }

    /// The row at `index`; null for an invalid index.
    const ProductRow* rowAt(const QModelIndex& index) const;
    /// The first column's index of the product row `row` or of its child `child`.
    QModelIndex indexOf(std::size_t row, std::optional<std::size_t> child) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    /// What a product row's cells ask of the models.
    struct ProductCells {
        ColoredText status;
        LatestCell latest;
        std::vector<FormatChipLook> chips;
    };

    const ProductCells& cellsOf(std::size_t row) const;
    QVariant productData(std::size_t row, ProductColumn column, int role) const;
    QVariant fileData(const ProductRow& row, ProductColumn column, int role) const;
    static bool sameShape(const std::vector<ProductRow>& a, const std::vector<ProductRow>& b);

    const LibraryModel& model_;
    const Clock now_;
    const Calendar calendar_;
    ProductRows rows_;
    bool showsBrand_ = true;
    mutable std::vector<std::optional<ProductCells>> cells_;
};

} // namespace td

Q_DECLARE_METATYPE(td::FileAction)
Q_DECLARE_METATYPE(std::vector<td::FormatChipLook>)
