/*
 * Shows one header above a product table and rebuilds either part when its data changes. Signals
 * and setters mark the header, the rows or both as stale and ask for a rebuild, which first turns
 * the current inputs into a description and then builds the widgets from it. The header is
 * replaced as a whole, while the table stays and receives new rows. Clicks go out to the
 * workspace, the exporter or the model.
 */
#include "Tandrel/LibraryPages/BrandPage.hpp"

#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/Desktop/Workspace.hpp"
#include "Tandrel/LibraryPages/ProductTable.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace td {
namespace {

constexpr int notePixels = 12;

// The colour is resolved once, against the reference widget, and stored as a fixed value. It does
// not follow a later palette change, which is why changeEvent rebuilds the header.
void tint(QWidget& widget, QPalette::ColorRole role, ThemeColor color, const QWidget& reference) {
    QPalette palette = widget.palette();
    palette.setColor(role, themeColor(color, reference));
    widget.setPalette(palette);
}

QLabel* label(const std::string& text, ThemeColor color, const char* name, QWidget* parent) {
    auto* out = new QLabel(qText(text), parent);
    out->setObjectName(QString::fromLatin1(name));
    // Plain text keeps Qt from reading markup into a text that happens to contain tags.
    out->setTextFormat(Qt::PlainText);
    tint(*out, QPalette::WindowText, color, *parent);
    return out;
}

QLabel* note(const std::string& text, const char* name, QWidget* parent) {
    QLabel* out = label(text, ThemeColor::tdMute, name, parent);
    QFont font = out->font();
    font.setPixelSize(notePixels);
    out->setFont(font);
    return out;
}

/// A button drawn as a link: the palette's link colour, no bezel, a pointing hand.
QPushButton* linkButton(const std::string& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(qText(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"));
    return button;
}

/// A format chip that can be pressed: the chip alone is drawn.
class ChipButton final : public QAbstractButton {
public:
    ChipButton(const FormatChipLook& look, QWidget* parent) : QAbstractButton(parent) {
        chip_ = new FormatChip(look, this);
        // Without this the chip, which covers the button, would receive the presses and the button
        // would never report a click.
        chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The text is not drawn, since paintEvent is empty; it only gives the button a label that
        // can be read from it.
        setText(qText(look.label));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return chip_->sizeHint(); }

protected:
    // QAbstractButton leaves painting to its subclasses, and here the child chip paints itself.
    void paintEvent(QPaintEvent*) override {}

private:
    FormatChip* chip_ = nullptr;
};

} // namespace

BrandPage::BrandPage(LibraryModel& model, Workspace& workspace, DiskFacts& facts, SavePanel& savePanel,
                     QWidget* parent)
    : QWidget(parent), model_(model), workspace_(workspace), facts_(facts),
      exporter_(savePanel, Exporter::systemClock(), QLocale::system().name().toStdString()) {
    setObjectName(QStringLiteral("page-brand"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    headerSlot_ = new QVBoxLayout;
    headerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(headerSlot_);
    table_ = new ProductTable(model_, workspace_, this);
    column->addWidget(table_, 1);

    // Each signal marks only what depends on it: sizes and installed managers appear in the header
    // alone, successors in the rows alone, while the inventory and the update report affect both.
    connect(&model_, &LibraryModel::inventoryChanged, this, [this] {
        scheduleHeader();
        scheduleRows();
    });
    connect(&model_, &LibraryModel::sizesChanged, this, &BrandPage::scheduleHeader);
    connect(&model_.updates(), &UpdatesModel::reportChanged, this, [this] {
        scheduleHeader();
        scheduleRows();
    });
    connect(&model_.updates(), &UpdatesModel::successorsChanged, this, &BrandPage::scheduleRows);
    connect(&facts_, &DiskFacts::installedManagersChanged, this, &BrandPage::scheduleHeader);
    // The first build runs directly, so the page does not wait for the event loop to get its
    // content.
    rebuild();
}

void BrandPage::setBrands(std::optional<std::set<std::string>> brandIDs) {
    if (brandIDs == brandIDs_) {
        return;
    }
    brandIDs_ = std::move(brandIDs);
    // Both parts are marked, because the rows also use the table key and the brand column setting
    // from the description, which is renewed only with the header.
    scheduleHeader();
    scheduleRows();
}

void BrandPage::setFormat(std::optional<PluginFormat> format) {
    if (format == format_) {
        return;
    }
    format_ = format;
    scheduleHeader();
    scheduleRows();
}

void BrandPage::setQuery(const SearchQuery& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    // The query is not among the inputs of the description, so typing in the search leaves the
    // header and its buttons in place.
    scheduleRows();
}

void BrandPage::scheduleHeader() {
    // The flag stays set until the next rebuild, so several changes before it cost one new header.
    headerDirty_ = true;
    rebuildLater_.schedule();
}

void BrandPage::scheduleRows() {
    rowsDirty_ = true;
    rebuildLater_.schedule();
}

// The result holds pointers and callbacks into the model and the disk facts, so it is meant for
// use at once and not for keeping.
BrandPageInputs BrandPage::inputs() const {
    return {model_.inventory(),
            &model_.sizes(),
            brandIDs_,
            format_,
            [this](const std::set<std::string>& ids) { return model_.visibleUpdatesCount(ids); },
            [this](const std::string& vendor) { return model_.updates().vendor(vendor); },
            &facts_.installedManagers()};
}

void BrandPage::rebuild() {
    // The header part must come first, because the row part below reads description_. Each flag is
    // cleared before its work starts, so a change reported meanwhile marks the part again.
    if (headerDirty_) {
        headerDirty_ = false;
        description_ = describeBrandPage(inputs());
        QWidget* fresh = makeHeader();
        if (header_ != nullptr) {
            // The layout hands back the item that held the old header; both are ours to delete.
            delete headerSlot_->replaceWidget(header_, fresh);
            // This deletes the old header's buttons too, so a rebuild must not run directly from
            // one of their click handlers.
            delete header_;
        } else {
            headerSlot_->addWidget(fresh);
        }
        header_ = fresh;
    }
    if (rowsDirty_) {
        rowsDirty_ = false;
        // The table's state is reset only when the key changes. A new search or a refreshed
        // inventory under the same key therefore leaves it alone.
        if (shownKey_ != description_.tableKey) {
            table_->resetState();
            shownKey_ = description_.tableKey;
        }
        // The rows are built from this same inventory and handed over together with it. The
        // pointer may be null before there is an inventory.
        auto inventory = model_.inventory();
        auto rows = productRows(shownBrands(inventory.get(), brandIDs_), format_, query_);
        // Read before the rows are moved into the table, after which they could no longer be
        // asked.
        const bool empty = rows.empty();
        table_->setRows({std::move(inventory), std::move(rows)}, description_.showsBrand, format_);
        const auto notice = noResultsNotice(query_, empty);
        // Passing no value removes a notice left from an earlier search.
        table_->setNotice(notice ? std::optional(qText(*notice)) : std::nullopt);
    }
}

// Builds a complete header from description_ alone; the makers below read it too, so it must be up
// to date before this call.
QWidget* BrandPage::makeHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("brand-header"));
    auto* stack = new QVBoxLayout(header);
    stack->setContentsMargins(20, 16, 20, 12);
    stack->setSpacing(14);
    stack->addWidget(makeTitleRow(header));
    stack->addWidget(makeSummaryRow(header));
    if (description_.showsFormatRow) {
        stack->addWidget(makeFormatRow(header));
    }
    return header;
}

QWidget* BrandPage::makeTitleRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new SectionTitle(qText(description_.title), row);
    title->setObjectName(QStringLiteral("brand-title"));
    layout->addWidget(title, 1, Qt::AlignTop);
    if (description_.showsExportMenu) {
        auto* button = new QToolButton(row);
        button->setObjectName(QStringLiteral("brand-export-menu"));
        button->setText(qText(texts::text("Export Plugin List")));
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        // The button owns the menu, so both go with the header. The handlers belong to the page
        // and read the model when triggered, not when the menu is built.
        connect(menu->addAction(qText(texts::text("CSV…"))), &QAction::triggered, this,
                [this] { exporter_.exportInventory(model_); });
        connect(menu->addAction(qText(texts::text("Plain Text…"))), &QAction::triggered, this,
                [this] { exporter_.exportPlainText(model_); });
        connect(menu->addAction(qText(texts::text("XML…"))), &QAction::triggered, this,
                [this] { exporter_.exportXML(model_); });
        button->setMenu(menu);
        layout->addWidget(button, 0, Qt::AlignTop);
    }
    return row;
}

QWidget* BrandPage::makeSummaryRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto* runs = new QHBoxLayout;
    runs->setSpacing(0);
    const char* const names[] = {"brand-summary", "brand-summary-updates"};
    // There are two object names, so at most two runs are shown; the bound keeps the index within
    // the array.
    for (std::size_t run = 0; run < description_.summary.size() && run < 2; ++run) {
        const ColoredText& text = description_.summary[run];
        runs->addWidget(label(text.text, text.color, names[run], row));
    }
    layout->addLayout(runs);
    if (description_.manager) {
        auto* open = linkButton(description_.manager->title, "brand-open-manager", row);
        connect(open, &QPushButton::clicked, this,
                [this, app = description_.manager->application] { workspace_.openApplication(app); });
        layout->addWidget(open);
    }
    if (description_.website) {
        auto* site = linkButton(description_.website->label, "brand-website", row);
        site->setToolTip(qText(description_.website->address));
        // The default scope applies, so only an http or https address with a host is opened; a
        // mail address here would be refused.
        connect(site, &QPushButton::clicked, this,
                [this, address = description_.website->address] { workspace_.open(QUrl(qText(address))); });
        layout->addWidget(site);
    }
    layout->addStretch();
    return row;
}

QWidget* BrandPage::makeFormatRow(QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("brand-format-row"));
    auto* lines = new QVBoxLayout(frame);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(new Hairline(false, frame));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    row->addWidget(note(texts::text("Formats"), "brand-formats-label", frame));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(4);
    for (const FormatChipButton& chip : description_.chips) {
        auto* button = new ChipButton(chip.look, frame);
        button->setObjectName(QStringLiteral("brand-chip-") + qText(std::string(rawValue(chip.format))));
        button->setToolTip(qText(chip.help));
        // With this policy Qt reports a context menu request as a signal, which the second
        // connection below answers.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The chip is captured by value, since the loop's reference ends long before a click.
        connect(button, &QAbstractButton::clicked, this, [this, chip] { runChip(chip, ChipCommand::press); });
        connect(button, &QWidget::customContextMenuRequested, this, [this, chip, button](const QPoint& at) {
            const auto menu = makeChipMenu(chip);
            // The position arrives in the button's coordinates and exec wants screen coordinates.
            // exec returns once the menu is closed, so the local owner keeps the menu alive for as
            // long as it is shown.
            menu->exec(button->mapToGlobal(at));
        });
        chips->addWidget(button);
    }
    row->addLayout(chips);
    auto* hint =
        note(texts::text("Turn off a format to move all its files to Unused. Control-click for Trash."),
             "brand-formats-hint", frame);
    row->addWidget(hint);
    row->addStretch();
    lines->addLayout(row);
    lines->addWidget(new Hairline(false, frame));
    return frame;
}

// Press and trash share this path: chipMove works out the kind of move, its files and its origin,
// and the model prepares it.
void BrandPage::runChip(const FormatChipButton& chip, ChipCommand command) {
    // The inventory is fetched at the moment of the click, so the files come from the current one
    // and not from the one the chip was drawn with; without an inventory nothing happens.
    const auto inventory = model_.inventory();
    if (!inventory) {
        return;
    }
    ChipMove move = chipMove(chip, command, description_.brandID, description_.brandName, *inventory);
    model_.prepare(move.kind, move.files, move.origin);
}

std::unique_ptr<QMenu> BrandPage::makeChipMenu(const FormatChipButton& chip) {
    // The menu has no parent, so the returned pointer is its only owner and a header replaced
    // meanwhile does not delete it.
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("brand-chip-menu"));
    connect(menu->addAction(qText(chip.trashTitle)), &QAction::triggered, this,
            [this, chip] { runChip(chip, ChipCommand::trash); });
    return menu;
}

void BrandPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Building the header sets palettes on its own widgets, not on the page, so the rebuild
        // does not trigger this event on the page again.
        scheduleHeader();
    }
}

} // namespace td
