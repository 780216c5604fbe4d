#include "Tandrel/Theme/PageScroll.hpp"

#include <QScrollBar>
#include <QVBoxLayout>

namespace td {

PageScroll::PageScroll(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("page-scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // A page whose rows need more than the window offers scrolls sideways rather than cutting them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    freshColumn();
}

QVBoxLayout& PageScroll::freshColumn() {
    const int position = verticalScrollBar()->value();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("page-column"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(0);
    column_->setAlignment(Qt::AlignTop);
    setWidget(content); // deletes the previous column
    verticalScrollBar()->setValue(position);
    return *column_;
}

} // namespace td
