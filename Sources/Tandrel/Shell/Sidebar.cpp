/*
 * Shows a sidebar description as rows of one list widget and turns clicks on those rows back into
 * a selection. Model signals, the search field and the expand button only schedule a rebuild; the
 * rebuild computes a fresh description, rewrites the page and brand rows in place and then marks
 * the selected rows again. Each selectable row carries its item in data roles, which is how rows
 * and selection are matched. The selection member is the authority, and a flag keeps changes made
 * by the code from being taken for the user's.
 */
#include "Tandrel/Shell/Sidebar.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Shell/SymbolIcon.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace td {
namespace {

/// The row's item: the `SidebarItem::Case` as an int; absent on the rows that cannot be selected.
constexpr int itemRole = Qt::UserRole;
/// The brand row's brand identifier.
constexpr int brandIDRole = Qt::UserRole + 1;
/// The count shown at the row's right end; empty for none.
constexpr int badgeRole = Qt::UserRole + 2;

constexpr int badgeMargin = 8;

// Reads back what `tag` stored. Rows made by `addWidgetRow` never get the role, so their data is
// invalid and they yield no item.
std::optional<SidebarItem> itemOf(const QListWidgetItem& row) {
    const QVariant kind = row.data(itemRole);
    if (!kind.isValid()) {
        return std::nullopt;
    }
    switch (static_cast<SidebarItem::Case>(kind.toInt())) {
    case SidebarItem::Case::allPlugins:
        return SidebarItem::allPlugins();
    case SidebarItem::Case::updates:
        return SidebarItem::updates();
    case SidebarItem::Case::issues:
        return SidebarItem::issues();
    case SidebarItem::Case::history:
        return SidebarItem::history();
    case SidebarItem::Case::storage:
        return SidebarItem::storage();
    case SidebarItem::Case::brand:
        return SidebarItem::brand(row.data(brandIDRole).toString().toStdString());
    }
    return std::nullopt;
}

// Writes all three roles every time, because brand rows are reused for other brands and must not
// keep old values. A badge of zero is stored as "0" and drawn; only a missing badge gives the
// empty string that the delegate skips.
void tag(QListWidgetItem& row, const SidebarItem& item, std::optional<std::size_t> badge) {
    row.setData(itemRole, static_cast<int>(item.kind()));
    row.setData(brandIDRole, item.isBrand() ? qText(item.brandID()) : QString());
    row.setData(badgeRole, badge ? QString::number(*badge) : QString());
}

/// Draws the row as usual with its count right-aligned in the muted colour, the text cut short
/// before the count.
class BadgeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class paints first, so that the count lies on top of the row's background and
        // selection highlight.
        QStyledItemDelegate::paint(painter, option, index);
        const QString badge = index.data(badgeRole).toString();
        if (badge.isEmpty()) {
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setFont(option.font);
        // The theme colour is looked up through a widget, so without one the palette's highlighted
        // text colour is used even for an unselected row.
        painter->setPen(selected || !option.widget ? option.palette.color(QPalette::HighlightedText)
                                                   : themeColor(ThemeColor::tdMute, *option.widget));
        painter->drawText(option.rect.adjusted(0, 0, -badgeMargin, 0), Qt::AlignRight | Qt::AlignVCenter,
                          badge);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString badge = index.data(badgeRole).toString();
        if (badge.isEmpty()) {
            return;
        }
        // Room for the count, its right margin, two more margins as gaps, and the icon. With a
        // count 20 pixels wide and a 16 pixel icon, 20 + 24 + 16 = 60 are reserved, and a 240
        // pixel row leaves 180 for the text. The lower bound of zero below covers rows narrower
        // than the reserve.
        const int reserved =
            option->fontMetrics.horizontalAdvance(badge) + 3 * badgeMargin + option->decorationSize.width();
        option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight,
                                                      std::max(0, option->rect.width() - reserved));
    }
};

/// A row that holds a widget and cannot be selected.
QListWidgetItem* addWidgetRow(QListWidget& list, QWidget* widget) {
    // `addItem` returns nothing, so the new row is fetched as the last one. The list owns both the
    // row and, after `setItemWidget`, the widget. The size hint is set by hand because a row does
    // not take its height from the widget placed on it.
    list.addItem(QString());
    QListWidgetItem* row = list.item(list.count() - 1);
    row->setFlags(Qt::NoItemFlags);
    row->setSizeHint(widget->sizeHint());
    list.setItemWidget(row, widget);
    return row;
}

// The layout makes the content a child of the box, so whoever takes the box owns both.
QWidget* padded(QWidget* content, QMargins margins) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
    return box;
}

} // namespace

Sidebar::Sidebar(LibraryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(minimumColumnWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("sidebar-list"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new BadgeDelegate(list_));
    layout->addWidget(list_);
    // The fixed rows must exist before the first rebuild, which uses the expand row and the sort
    // actions. That rebuild is called directly at the end, so the sidebar is filled when the
    // constructor returns.
    buildFixedRows();

    connect(list_, &QListWidget::itemSelectionChanged, this, &Sidebar::takeUserSelection);
    connect(&model_, &LibraryModel::inventoryChanged, this, &Sidebar::scheduleRebuild);
    connect(&model_, &LibraryModel::issuesChanged, this, &Sidebar::scheduleRebuild);
    connect(&model_, &LibraryModel::brandOrderChanged, this, &Sidebar::scheduleRebuild);
    connect(&model_.updates(), &UpdatesModel::reportChanged, this, &Sidebar::scheduleRebuild);
    rebuild();
}

void Sidebar::setSelection(SidebarSelection selection) {
    // Stored before it is shown, since `showSelection` reads the member. A brand without a row at
    // the moment stays in the selection and is marked once a rebuild brings its row back.
    selection_ = std::move(selection);
    showSelection();
}

QSize Sidebar::sizeHint() const {
    return {idealColumnWidth, QWidget::sizeHint().height()};
}

// The page rows, the brands' header, the search field and the expand row stay for the sidebar's
// lifetime; the brand rows come and go between the search field and the expand row.
void Sidebar::buildFixedRows() {
    // Described without an inventory just to create the rows; the first rebuild sets the real
    // counts. The pages must be added first, because `showPages` finds them by index from row 0.
    // Icons are set only here.
    for (const SidebarPageRow& page : describeSidebar(nullptr, 0, {}, BrandOrder::name, {}).pages) {
        list_->addItem(qText(page.text));
        QListWidgetItem* row = list_->item(list_->count() - 1);
        row->setIcon(symbolIcon(page.symbol, *style()));
        tag(*row, page.item, page.badge);
    }
    addWidgetRow(*list_, makeBrandsHeader());

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("sidebar-brand-search"));
    search_->setPlaceholderText(qText(texts::text("Search brands")));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        view_.brandSearch = text.toStdString();
        scheduleRebuild();
    });
    addWidgetRow(*list_, padded(search_, {4, 2, 4, 4}));

    expandButton_ = new QPushButton;
    expandButton_->setObjectName(QStringLiteral("sidebar-expand-brands"));
    expandButton_->setFlat(true);
    expandButton_->setCursor(Qt::PointingHandCursor);
    QPalette palette = expandButton_->palette();
    palette.setColor(QPalette::ButtonText, themeColor(ThemeColor::tdMute, *this));
    expandButton_->setPalette(palette);
    connect(expandButton_, &QPushButton::clicked, this, &Sidebar::toggleShowAllBrands);
    auto* expandBox = padded(expandButton_, {0, 0, 0, 0});
    expandBox->layout()->setAlignment(expandButton_, Qt::AlignLeft);
    // Kept as a pointer because the row's index moves as brands are inserted or removed above it.
    expandItem_ = addWidgetRow(*list_, expandBox);
}

QWidget* Sidebar::makeBrandsHeader() {
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(4, 12, 0, 2);
    auto* title = new QLabel(qText(texts::text("Brands")));
    title->setObjectName(QStringLiteral("sidebar-brands-header"));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, themeColor(ThemeColor::tdMute, *this));
    title->setPalette(palette);
    layout->addWidget(title);
    layout->addStretch();

    sortButton_ = new QToolButton;
    sortButton_->setObjectName(QStringLiteral("sidebar-sort-brands"));
    sortButton_->setAutoRaise(true);
    sortButton_->setIcon(symbolIcon("arrow.up.arrow.down", *style()));
    sortButton_->setToolTip(qText(texts::text("Sort brands")));
    sortButton_->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow that Qt draws on a tool button with a menu.
    sortButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(sortButton_);
    menu->setObjectName(QStringLiteral("sidebar-sort-menu"));
    menu->addSection(qText(texts::text("Sort By")));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    sortByName_ = menu->addAction(qText(texts::text("Name")));
    sortByCount_ = menu->addAction(qText(texts::text("Number of Plugins")));
    for (QAction* action : {sortByName_, sortByCount_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    // `triggered` fires when the user picks the action but not on `setChecked`, so the rebuild can
    // update the check marks without writing the order back to the model.
    connect(sortByName_, &QAction::triggered, this, [this] { model_.setBrandOrder(BrandOrder::name); });
    connect(sortByCount_, &QAction::triggered, this,
            [this] { model_.setBrandOrder(BrandOrder::pluginCount); });
    sortButton_->setMenu(menu);
    layout->addWidget(sortButton_);
    return header;
}

void Sidebar::scheduleRebuild() {
    rebuildLater_.schedule();
}

void Sidebar::rebuild() {
    // The local handle is held while the description is computed from the raw pointer. The
    // description copies the names and identifiers it needs, so it does not depend on the
    // inventory afterwards.
    const auto inventory = model_.inventory();
    description_ =
        describeSidebar(inventory.get(), model_.updateCount(), model_.issues(), model_.brandOrder(), view_);
    // Removing a selected brand row changes the list's selection and would otherwise make
    // `takeUserSelection` drop that brand. The flag is a plain bool that `showSelection` also
    // clears, so that call has to come after the row changes, not among them.
    showingSelection_ = true;
    showPages();
    showBrands();
    showingSelection_ = false;
    showSelection();
    sortByName_->setChecked(description_.order == BrandOrder::name);
    sortByCount_->setChecked(description_.order == BrandOrder::pluginCount);
}

void Sidebar::showPages() {
    for (std::size_t index = 0; index < description_.pages.size(); ++index) {
        const SidebarPageRow& page = description_.pages[index];
        QListWidgetItem* row = list_->item(static_cast<int>(index));
        row->setText(qText(page.text));
        tag(*row, page.item, page.badge);
    }
}

// The brand rows are added or removed in one step: the list lays out all its rows at each change
// of their number, so row by row the rebuild would grow with the square of the brands.
void Sidebar::showBrands() {
    // After the pages, the header and the search field; before the expand row.
    const int first = static_cast<int>(description_.pages.size()) + 2;
    const auto wanted = static_cast<int>(description_.brands.size());
    // The brand rows present are those between `first` and the expand row. With five pages `first`
    // is 7; an expand row at 17 means 10 brand rows. If 12 are wanted, two are inserted at 17 and
    // the expand row moves to 19; if 3 are wanted, seven are removed from row 10 on.
    const int shown = list_->row(expandItem_) - first;
    if (shown < wanted) {
        list_->insertItems(first + shown, QStringList(wanted - shown, QString()));
    } else if (shown > wanted) {
        list_->model()->removeRows(first + wanted, shown - wanted);
    }
    // Rows belong to positions, not brands, so each one is rewritten even when the number is
    // unchanged.
    for (int index = 0; index < wanted; ++index) {
        const SidebarBrandRow& brand = description_.brands[static_cast<std::size_t>(index)];
        QListWidgetItem* row = list_->item(first + index);
        row->setText(qText(brand.name));
        tag(*row, brand.item, brand.badge);
    }
    expandItem_->setHidden(!description_.expandTitle);
    expandButton_->setText(qText(description_.expandTitle.value_or(std::string())));
    // Measured after the new text is set, on the box around the button, since the row's stored
    // hint does not follow the widget.
    expandItem_->setSizeHint(expandButton_->parentWidget()->sizeHint());
}

void Sidebar::showSelection() {
    showingSelection_ = true;
    // All matching rows are gathered first and applied in one call that also clears the rest, so
    // the list does not pass through partial selections.
    QItemSelection rows;
    for (int index = 0; index < list_->count(); ++index) {
        const auto item = itemOf(*list_->item(index));
        if (item && selection_.contains(*item)) {
            const QModelIndex modelIndex = list_->model()->index(index, 0);
            rows.select(modelIndex, modelIndex);
        }
    }
    list_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    showingSelection_ = false;
}

void Sidebar::takeUserSelection() {
    if (showingSelection_) {
        return;
    }
    // Built from the rows present, so a brand hidden by the search or the cap leaves the selection
    // when the user next changes it.
    SidebarSelection chosen;
    for (const QListWidgetItem* row : list_->selectedItems()) {
        if (const auto item = itemOf(*row)) {
            chosen.insert(*item);
        }
    }
    if (chosen == selection_) {
        return;
    }
    // The member is updated before the signal, so a slot that asks for `selection()` already gets
    // the new value.
    selection_ = std::move(chosen);
    emit selectionChanged(selection_);
}

void Sidebar::toggleShowAllBrands() {
    view_.showAllBrands = !view_.showAllBrands;
    scheduleRebuild();
}

} // namespace td
