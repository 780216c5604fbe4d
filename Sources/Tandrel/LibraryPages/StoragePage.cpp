/*
 * Draws the storage page by building its whole column of widgets anew from a StorageDescription. A
 * change of inventory, sizes, search, palette or fold flag calls scheduleRebuild, while the
 * constructor calls rebuild directly. The query and the fold flags live in the page, not in the
 * widgets, and so carry over from one build to the next. Clicks on names go to the openBrand
 * callback; clicks on move buttons compute a StorageMove from the model's current inventory and
 * pass it to the model through prepare.
 */
#include "Tandrel/LibraryPages/StoragePage.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/StorageBar.hpp"
#include "Tandrel/LibraryPages/TextButton.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/ElidedLabel.hpp"
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/PageScroll.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace td {
namespace {

/// The spacing of a row whose spacing the page leaves to the platform's default.
constexpr int defaultSpacing = 8;
// Used by the chart rows and by brandRowWidth alike, so the brand column's minimum follows a
// change here.
constexpr int barRowSpacing = 12;
constexpr int brandNameWidth = 150;
constexpr int bytesWidth = 70;
/// The narrowest brand row: its name, the shortest bar and its size.
constexpr int brandRowWidth =
    brandNameWidth + barRowSpacing + StorageBar::minimumWidth + barRowSpacing + bytesWidth;

// Keeps the platform's font family and replaces only size and weight.
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The colour is looked up for `reference`, the page, because the widget being coloured is new and
// may have no parent yet. It is stored as a fixed colour, which is why the page rebuilds when its
// palette changes.
void setInk(QWidget& widget, ThemeColor color, const QWidget& reference) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, themeColor(color, reference));
    widget.setPalette(palette);
}

QLabel* textLabel(const std::string& text, ThemeColor color, const QWidget& reference) {
    auto* label = new QLabel(qText(text));
    // Left to itself, QLabel guesses the format and would render text that looks like markup,
    // which a name or search text could contain.
    label->setTextFormat(Qt::PlainText);
    setInk(*label, color, reference);
    return label;
}

/// A one-line text in a column of fixed width.
QLabel* fixedLabel(const std::string& text, int width, Qt::Alignment alignment, ThemeColor color,
                   const QWidget& reference) {
    auto* label = new ElidedLabel(qText(text));
    // Fixed rather than minimum, so that a long text can't widen its column and put it out of line
    // with the rows above and below.
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    setInk(*label, color, reference);
    return label;
}

/// A container whose top edge carries a hairline laid over its content's top padding.
class RuledBox final : public QWidget {
public:
    // The hairline is a child of the box and is deleted with it, but no layout manages it;
    // resizeEvent gives it its place.
    explicit RuledBox(bool strong) : rule_(new Hairline(strong, this)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        rule_->setGeometry(0, 0, width(), 1);
        // Content widgets are created after the hairline and would otherwise lie above it.
        rule_->raise();
    }

private:
    Hairline* rule_;
};

/// A row of the charts and the table: a horizontal stack padded `vertical` above and below under
/// a hairline.
QHBoxLayout& ruledRow(RuledBox& box, int vertical, int spacing) {
    // The box owns the layout, so the returned reference is good for as long as the box exists.
    auto* layout = new QHBoxLayout(&box);
    layout->setContentsMargins(0, vertical, 0, vertical);
    layout->setSpacing(spacing);
    return *layout;
}

/// A section heading: 16 px semibold under a strong hairline, 16 px above the text and 10 below,
/// after `topPadding` of space.
QWidget* heading(const std::string& title, int topPadding, const QWidget& reference) {
    // Two widgets are needed because the hairline sits at the very top of its box. The space
    // before the heading has to be outside that box, or it would open up below the line.
    auto* outer = new QWidget;
    outer->setObjectName(QStringLiteral("storage-heading"));
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, topPadding, 0, 0);
    auto* box = new RuledBox(true);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 16, 0, 10);
    QLabel* label = textLabel(title, ThemeColor::tdInk, reference);
    label->setFont(systemFont(16, QFont::DemiBold));
    layout->addWidget(label);
    outerLayout->addWidget(box);
    return outer;
}

QWidget* padded(QWidget* content, int vertical, Qt::Alignment alignment) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, vertical, 0, vertical);
    // With an empty alignment the content fills the width, as the search notices need; a leading
    // alignment leaves a button at its own size.
    layout->addWidget(content, 0, alignment);
    return box;
}

/// Across the full width, so that its title wraps only where the column ends.
QWidget* noResults(const std::string& title) {
    return padded(new NoSearchResults(qText(title)), 10, {});
}

} // namespace

StoragePage::StoragePage(LibraryModel& model, OpenBrand openBrand, QWidget* parent)
    : QWidget(parent), model_(model), openBrand_(std::move(openBrand)) {
    setObjectName(QStringLiteral("page-storage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new PageScroll(this);
    // The charts' fixed columns need about 930 px; a narrower window scrolls sideways rather than
    // cutting off the brand chart.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(scroll_);
    // The page is the receiver, so Qt drops both connections when it is destroyed. The model is
    // held by reference and must outlive the page.
    connect(&model_, &LibraryModel::inventoryChanged, this, &StoragePage::scheduleRebuild);
    connect(&model_, &LibraryModel::sizesChanged, this, &StoragePage::scheduleRebuild);
    // Comes last because it fills scroll_, which has to exist by then. Calling it here gives the
    // page its content without waiting for a signal.
    rebuild();
}

void StoragePage::setQuery(const SearchQuery& query) {
    // An unchanged search would otherwise recreate every widget for the same result.
    if (query == query_) {
        return;
    }
    query_ = query;
    scheduleRebuild();
}

void StoragePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours set by setInk are fixed when a label is made, so existing labels would keep
    // those of the former palette.
    if (event->type() == QEvent::PaletteChange) {
        scheduleRebuild();
    }
}

void StoragePage::rebuild() {
    description_ = describeStoragePage(model_.inventory().get(), model_.sizes(), query_, view_);
    // Fetched before the check, so that without an inventory the page is left with an empty
    // column.
    QVBoxLayout& column = scroll_->freshColumn();
    if (!description_) {
        return;
    }
    const StorageDescription& page = *description_;
    column.addWidget(new SectionTitle(qText(texts::text("Storage"))));
    column.addSpacing(14);
    addSummary(column, page);
    column.addSpacing(26);
    addCharts(column, page);
    column.addWidget(heading(page.productsHeading, 28, *this));
    addProducts(column, page);
}

void StoragePage::addSummary(QVBoxLayout& column, const StorageDescription& page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    QLabel* summary = textLabel(page.summary, ThemeColor::tdInk2, *this);
    summary->setObjectName(QStringLiteral("storage-summary"));
    row->addWidget(summary, 0, Qt::AlignVCenter);
    if (page.trashUnusedTitle) {
        auto* trash = new TextButton(qText(*page.trashUnusedTitle), {ThemeColor::tdInk2});
        trash->setObjectName(QStringLiteral("storage-trash-unused"));
        connect(trash, &TextButton::clicked, this, [this] {
            // The inventory is asked for at the click, as it may have changed since the button was
            // made. Without one the click does nothing.
            if (const auto& inventory = model_.inventory()) {
                prepare(trashUnusedMove(*inventory));
            }
        });
        row->addWidget(trash, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, keeping the summary and its button together at the leading edge.
    row->addStretch(1);
    column.addLayout(row);
}

void StoragePage::addCharts(QVBoxLayout& column, const StorageDescription& page) {
    auto* charts = new QHBoxLayout;
    charts->setSpacing(48);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    // Keeps the shorter of the two chart columns at the top instead of spreading it over the
    // height of the other.
    left->setAlignment(Qt::AlignTop);
    left->addWidget(heading(texts::text("By format"), 0, *this));
    for (const StorageFormatRow& row : page.formats) {
        auto* move = new TextButton(qText(row.moveTitle), {ThemeColor::tdInk2});
        move->setObjectName(QStringLiteral("storage-move-format"));
        // The format is copied because `row` belongs to description_, which the next rebuild
        // replaces while this button may still exist.
        connect(move, &TextButton::clicked, this, [this, format = row.format] {
            if (const auto& inventory = model_.inventory()) {
                prepare(formatMove(format, *inventory));
            }
        });
        auto* accessory = new QWidget;
        // The move titles differ in length; a fixed width makes the bars of all format rows end at
        // the same place.
        accessory->setFixedWidth(190);
        auto* accessoryLayout = new QHBoxLayout(accessory);
        accessoryLayout->setContentsMargins(0, 0, 0, 0);
        accessoryLayout->addWidget(move, 0, Qt::AlignLeading | Qt::AlignVCenter);
        left->addWidget(barRow(row.bar, accessory));
    }
    // Each row draws only the line above itself, so the last one needs this line to close the
    // chart.
    left->addWidget(new Hairline(false));
    left->addWidget(heading(texts::text("By type"), 28, *this));
    for (const StorageTypeRow& row : page.types) {
        // Without an accessory the bar gains its 190 px and one spacing of 12, making type bars
        // 202 px longer than format bars.
        left->addWidget(barRow(row.bar, nullptr));
    }
    left->addWidget(new Hairline(false));
    left->addSpacing(8);
    QLabel* note = textLabel(
        texts::text("Type comes from the Audio Unit. Plugins without an AU file show as Not known."),
        ThemeColor::tdMute, *this);
    note->setFont(systemFont(12));
    // Unwrapped, this sentence would set the minimum width of the whole left column.
    note->setWordWrap(true);
    left->addWidget(note);

    // Never narrower than a brand row, so that the chart keeps its width while a search empties it.
    auto* rightColumn = new QWidget;
    // Comes to 150 + 12 + 60 + 12 + 70 = 304 px. The narrowest format row takes 538 px, so with
    // the gap of 48 the charts need 890 px before any page margins.
    rightColumn->setMinimumWidth(brandRowWidth);
    auto* right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->setAlignment(Qt::AlignTop);
    right->addWidget(heading(texts::text("By brand"), 0, *this));
    addBrandChart(*right, page);

    // The formats and types take every point the brands leave them beyond their narrowest.
    charts->addLayout(left, 1);
    charts->addWidget(rightColumn, 0, Qt::AlignTop);
    column.addLayout(charts);
}

void StoragePage::addBrandChart(QVBoxLayout& chart, const StorageDescription& page) {
    // The notice is set only when the search left no brands, so it never appears together with
    // rows.
    if (page.noBrandsNotice) {
        chart.addWidget(noResults(*page.noBrandsNotice));
    }
    for (const StorageBrandRow& row : page.brands) {
        chart.addWidget(brandRow(row));
    }
    chart.addWidget(new Hairline(false));
    if (page.brandsToggle) {
        chart.addWidget(toggleButton(*page.brandsToggle, QStringLiteral("storage-brands-toggle"),
                                     &StorageViewState::showAllBrands));
    }
}

void StoragePage::addProducts(QVBoxLayout& column, const StorageDescription& page) {
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 6, 0, 6);
    headerLayout->setSpacing(defaultSpacing);
    const QFont headerFont = systemFont(11);
    // A width of 0 marks the one column that stretches. The other widths, and the spacing, must
    // equal those in productRow, or the titles no longer stand over their columns.
    const auto addTitle = [&](const char* key, int width, Qt::Alignment alignment) {
        QLabel* title = textLabel(texts::text(key), ThemeColor::tdMute, *this);
        title->setFont(headerFont);
        title->setAlignment(alignment | Qt::AlignVCenter);
        if (width > 0) {
            title->setFixedWidth(width);
        }
        headerLayout->addWidget(title, width > 0 ? 0 : 1);
    };
    addTitle("Plugin", 0, Qt::AlignLeading);
    addTitle("Brand", 180, Qt::AlignLeading);
    addTitle("Formats", 200, Qt::AlignLeading);
    addTitle("Size", 80, Qt::AlignTrailing);
    column.addWidget(header);

    for (const StorageProductRow& row : page.products) {
        column.addWidget(productRow(row));
    }
    if (page.noProductsNotice) {
        column.addWidget(noResults(*page.noProductsNotice));
    }
    column.addWidget(new Hairline(false));
    if (page.productsToggle) {
        column.addWidget(toggleButton(*page.productsToggle, QStringLiteral("storage-products-toggle"),
                                      &StorageViewState::showMoreLargest));
    }
}

QWidget* StoragePage::productRow(const StorageProductRow& row) {
    auto* box = new RuledBox(false);
    box->setObjectName(QStringLiteral("storage-product-row"));
    QHBoxLayout& layout = ruledRow(*box, 8, defaultSpacing);
    auto* name = new TextButton(qText(row.name), {ThemeColor::tdInk, true, true});
    name->setObjectName(QStringLiteral("storage-product"));
    // The identifier is copied for the same reason as in the format buttons. A product outside the
    // catalog has none, and its click does nothing. The callback is tested too, since calling an
    // empty std::function throws.
    connect(name, &TextButton::clicked, this, [this, brandID = row.brandID] {
        if (brandID && openBrand_) {
            openBrand_(*brandID);
        }
    });
    layout.addWidget(name, 1, Qt::AlignVCenter);
    layout.addWidget(fixedLabel(row.brand, 180, Qt::AlignLeading, ThemeColor::tdMute, *this));

    auto* chips = new QWidget;
    chips->setFixedWidth(200);
    auto* chipsLayout = new QHBoxLayout(chips);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->setSpacing(4);
    for (const FormatChipLook& look : row.chips) {
        chipsLayout->addWidget(new FormatChip(look), 0, Qt::AlignVCenter);
    }
    // Without this stretch the chips would be spread across the 200 px instead of standing side by
    // side at the leading edge.
    chipsLayout->addStretch(1);
    layout.addWidget(chips);
    layout.addWidget(fixedLabel(row.bytes, 80, Qt::AlignTrailing, ThemeColor::tdInk, *this));
    return box;
}

// The label, count and size have fixed widths and only the bar stretches, so bars in one chart
// start and end in line and their filled lengths can be compared. An accessory passes into the
// ownership of the row.
QWidget* StoragePage::barRow(const StorageBarRow& row, QWidget* accessory) {
    auto* box = new RuledBox(false);
    box->setObjectName(QStringLiteral("storage-bar-row"));
    QHBoxLayout& layout = ruledRow(*box, 7, barRowSpacing);
    layout.addWidget(fixedLabel(row.label, 90, Qt::AlignLeading, row.ink, *this));
    layout.addWidget(new StorageBar(row.share), 1, Qt::AlignVCenter);
    // A row without a count still gets an empty label, which holds the column's place.
    layout.addWidget(
        fixedLabel(row.count.value_or(std::string()), 80, Qt::AlignTrailing, ThemeColor::tdMute, *this));
    layout.addWidget(fixedLabel(row.bytes, bytesWidth, Qt::AlignTrailing, row.ink, *this));
    if (accessory != nullptr) {
        layout.addWidget(accessory);
    }
    return box;
}

QWidget* StoragePage::brandRow(const StorageBrandRow& row) {
    auto* box = new RuledBox(false);
    box->setObjectName(QStringLiteral("storage-brand-row"));
    QHBoxLayout& layout = ruledRow(*box, 7, barRowSpacing);
    auto* name = new TextButton(qText(row.bar.label), {ThemeColor::tdInk, false, true});
    name->setObjectName(QStringLiteral("storage-brand"));
    // Names of different lengths would otherwise start the bars at different points, and the brand
    // column's minimum width counts on this value.
    name->setFixedWidth(brandNameWidth);
    connect(name, &TextButton::clicked, this, [this, brandID = row.brandID] {
        if (openBrand_) {
            openBrand_(brandID);
        }
    });
    layout.addWidget(name, 0, Qt::AlignVCenter);
    layout.addWidget(new StorageBar(row.bar.share), 1, Qt::AlignVCenter);
    layout.addWidget(fixedLabel(row.bar.bytes, bytesWidth, Qt::AlignTrailing, ThemeColor::tdInk, *this));
    return box;
}

// The pointer to member selects which fold flag the button flips, so the brand chart and the
// product table share this code.
QWidget* StoragePage::toggleButton(const std::string& title, const QString& name,
                                   bool StorageViewState::*flag) {
    auto* button = new TextButton(qText(title), {ThemeColor::tdInk2});
    button->setObjectName(name);
    connect(button, &TextButton::clicked, this, [this, flag] {
        // The flag is in the page, so the next description reads the new value and supplies both
        // the longer or shorter list and the opposite button title.
        view_.*flag = !(view_.*flag);
        scheduleRebuild();
    });
    return padded(button, 10, Qt::AlignLeading);
}

// The page moves no files itself. An empty list is passed on as it is, for instance when a format
// has only files in Unused.
void StoragePage::prepare(const StorageMove& move) {
    model_.prepare(move.kind, move.files, move.origin);
}

} // namespace td
