#pragma once
// The frame of every page with content: a vertical scroll view holding one column padded 20 px,
// whose first child is the page's title. A page rebuilds by replacing the column's content; the
// scroll view, and with it the scroll position, stays.

#include <QScrollArea>

class QVBoxLayout;

namespace td {

class PageScroll final : public QScrollArea {
    Q_OBJECT

public:
    explicit PageScroll(QWidget* parent = nullptr);

    /// A new, empty column in place of the present one (which is deleted), keeping the scroll
    /// position as far as the new content reaches.
    QVBoxLayout& freshColumn();
    /// The present column.
    QVBoxLayout& column() const { return *column_; }

private:
    QVBoxLayout* column_ = nullptr;
};

} // namespace td
