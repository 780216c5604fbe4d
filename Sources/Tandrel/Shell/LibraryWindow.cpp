/*
 * Builds the main window, a toolbar above a splitter with the sidebar on one side and the banners
 * over a stack of pages on the other, and keeps it in step with the library model. showDetail()
 * picks the page from the selection and from whether an inventory exists; a page is built when
 * first shown and kept in pages_ for later. Signals from the model and the disk facts lead to
 * methods that read the current state afresh. Search text and format are pushed into pages that
 * exist, while a page built later receives them when it is made or shown.
 */
#include "Tandrel/Shell/LibraryWindow.hpp"

#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/LibraryPages/BrandPage.hpp"
#include "Tandrel/LibraryPages/ConfirmSheet.hpp"
#include "Tandrel/LibraryPages/HistoryPage.hpp"
#include "Tandrel/LibraryPages/IssuesPage.hpp"
#include "Tandrel/LibraryPages/StoragePage.hpp"
#include "Tandrel/LibraryPages/VersionEditor.hpp"
#include "Tandrel/Relief/ReliefPanel.hpp"
#include "Tandrel/Shell/Banners.hpp"
#include "Tandrel/Shell/Sidebar.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Shell/SymbolIcon.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/ReasonText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/PageScroll.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesSheet.hpp"
#include "Tandrel/UpdatesPages/UpdatesPage.hpp"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace td {
namespace {

constexpr int sidebarMinimumWidth = 200;
constexpr int sidebarIdealWidth = 240;
constexpr double scanningSeed = 2.2;

/// The panel shown while the first scan runs.
QWidget* scanningPanel() {
    auto* panel = new ReliefPanel(scanningSeed);
    panel->setObjectName(QStringLiteral("scanning-panel"));
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("scanning-progress"));
    // An empty range makes Qt draw a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(120, 6);
    auto* text = new QLabel(qText(texts::text("Scanning plugin folders…")));
    text->setObjectName(QStringLiteral("scanning-text"));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, themeColor(ThemeColor::tdInk2, *panel));
    text->setPalette(palette);
    panel->addContent(progress);
    panel->addContent(text);
    return panel;
}

QToolButton* toolbarButton(const QString& text, const char* symbol, const QString& help) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setIcon(symbolIcon(symbol, *button->style()));
    button->setToolTip(help);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

LibraryWindow::LibraryWindow(Services services, const StartOptions& options, QWidget* parent)
    : QMainWindow(parent), services_(services), sandbox_(options.sandbox), selection_(options.page),
      format_(options.format) {
    setObjectName(QStringLiteral("library-window"));
    setWindowTitle(QStringLiteral("Tandrel"));
    setMinimumSize(900, 600);
    // Both builders run before anything below: the connections need sidebar_, and showDetail()
    // needs the search field, the page stack and the sidebar's selection in place.
    buildToolbar(options);
    buildContent();

    LibraryModel& model = services_.model;
    // Whether an inventory exists decides the detail page, so the first one to arrive can take the
    // window off the scanning panel.
    connect(&model, &LibraryModel::inventoryChanged, this, [this] {
        showDetail();
        updateToolbar();
    });
    connect(&model, &LibraryModel::isScanningChanged, this, &LibraryWindow::updateToolbar);
    connect(&model, &LibraryModel::isRunningChanged, this, &LibraryWindow::updateToolbar);
    connect(&model.updates(), &UpdatesModel::isDownloadingChanged, this, &LibraryWindow::updateToolbar);
    connect(&model, &LibraryModel::pendingChanged, this, &LibraryWindow::followPending);
    connect(&services_.facts, &DiskFacts::rootParentsChanged, this, &LibraryWindow::updateBanners);
    connect(sidebar_, &Sidebar::selectionChanged, this, [this](const SidebarSelection& selection) {
        selection_ = selection;
        showDetail();
    });
    sidebar_->setSelection(selection_);
    // The signals report changes only, so the state that already holds is applied once by hand. An
    // operation that was pending before this window existed gets its sheet this way.
    updateBanners();
    updateToolbar();
    showDetail();
    followPending();
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::buildToolbar(const StartOptions& options) {
    auto* toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);

    // The format picker: one checkable segment per format after "All".
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("format-picker"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    formatGroup_ = new QButtonGroup(picker);
    formatGroup_->setExclusive(true);
    const auto addSegment = [&](const QString& text, int id) {
        auto* segment = new QToolButton;
        segment->setObjectName(QStringLiteral("format-") + text);
        segment->setText(text);
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        formatGroup_->addButton(segment, id);
        segments->addWidget(segment);
    };
    // Segment 0 is "All"; a format's segment is its number plus one (Qt gives -1 a meaning).
    addSegment(qText(texts::text("All")), 0);
    for (const auto& [format, name] : RawValues<PluginFormat>::cases) {
        addSegment(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                   static_cast<int>(format) + 1);
    }
    // The button is checked before the connection is made, and idClicked answers clicks only, so
    // setting up the picker does not call setFormat(). Without a filter segment 0 is checked; a
    // format numbered 2 checks segment 3.
    formatGroup_->button(format_ ? static_cast<int>(*format_) + 1 : 0)->setChecked(true);
    connect(formatGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        // Undoes the shift by one: segment 3 is the format numbered 2, and segment 0 clears the
        // filter.
        setFormat(id == 0 ? std::nullopt : std::optional(static_cast<PluginFormat>(id - 1)));
    });

    // Two empty expanding widgets share the free width on either side of the picker and so keep it
    // between the toolbar's edge and the buttons, not pushed against one of them.
    auto* leading = new QWidget;
    leading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* trailing = new QWidget;
    trailing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(leading);
    toolbar->addWidget(picker);
    toolbar->addWidget(trailing);

    checkButton_ = toolbarButton(qText(texts::text("Check for updates")), "arrow.down.circle",
                                 qText(texts::text("Download the latest version list")));
    checkButton_->setObjectName(QStringLiteral("check-for-updates"));
    connect(checkButton_, &QToolButton::clicked, this, [this] {
        // A click without an inventory starts nothing, whatever the button's enabled state.
        if (const auto inventory = services_.model.inventory()) {
            startDetached(services_.model.updates().downloadNow(inventory));
        }
    });
    rescanButton_ = toolbarButton(qText(texts::text("Scan again")), "arrow.clockwise",
                                  qText(texts::text("Scan plugin folders again")));
    rescanButton_->setObjectName(QStringLiteral("scan-again"));
    connect(rescanButton_, &QToolButton::clicked, this, [this] { startDetached(services_.model.rescan()); });
    toolbar->addWidget(checkButton_);
    toolbar->addWidget(rescanButton_);

    search_ = new QLineEdit(qText(options.search));
    search_->setObjectName(QStringLiteral("search"));
    search_->setClearButtonEnabled(true);
    search_->setFixedWidth(220);
    // Connected after the constructor has set the first text, so that text does not trigger
    // searchChanged(); the pages read it from the field when they are built or shown.
    connect(search_, &QLineEdit::textChanged, this, &LibraryWindow::searchChanged);
    toolbar->addWidget(search_);
}

void LibraryWindow::buildContent() {
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("split"));
    // Keeps the sidebar from being dragged shut; its minimum width then holds.
    split->setChildrenCollapsible(false);

    sidebar_ = new Sidebar(services_.model);
    sidebar_->setMinimumWidth(sidebarMinimumWidth);
    split->addWidget(sidebar_);

    auto* detailColumn = new QWidget;
    detailColumn->setObjectName(QStringLiteral("detail"));
    // Without this a plain child widget does not paint the window colour set in its palette below.
    detailColumn->setAutoFillBackground(true);
    QPalette background = detailColumn->palette();
    background.setColor(QPalette::Window, themeColor(ThemeColor::tdBg, *this));
    detailColumn->setPalette(background);
    auto* column = new QVBoxLayout(detailColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    banners_ = new Banners(services_.model, QCoreApplication::applicationFilePath().toStdString(),
                           [](const MoveFailure& failure) { return texts::reasonText(failure); });
    column->addWidget(banners_);
    detail_ = new QStackedWidget;
    column->addWidget(detail_, 1);
    split->addWidget(detailColumn);
    // Extra width goes to the detail column, at index 1. The first sizes are 240 and 900 - 240 =
    // 660, which add up to the window's minimum width; Qt scales them to the width there really
    // is.
    split->setStretchFactor(1, 1);
    split->setSizes({sidebarIdealWidth, 900 - sidebarIdealWidth});
    setCentralWidget(split);
}

// Builds a page without a parent; the caller must put it into the stack, which takes ownership.
// The updates, issues, history and storage pages get the current search text here, since
// searchChanged() reaches only pages that exist. The brand page gets its query from showDetail()
// together with its brands and format.
QWidget* LibraryWindow::makePage(DetailPage page) {
    switch (page) {
    case DetailPage::scanning:
        return scanningPanel();
    case DetailPage::brand:
        return new BrandPage(services_.model, services_.workspace, services_.facts, services_.savePanel);
    case DetailPage::updates: {
        auto* const updates = new UpdatesPage(
            services_.model, services_.workspace, services_.facts,
            [this](const std::string& brandID) { openBrand(brandID); }, [this] { showPlugins(); }, sandbox_);
        updates->setQuery(SearchQuery(searchText().toStdString()));
        presentUpdatesSheets(*updates);
        return updates;
    }
    case DetailPage::issues: {
        auto* issues = new IssuesPage(services_.model);
        issues->setQuery(SearchQuery(search_->text().toStdString()));
        return issues;
    }
    case DetailPage::history: {
        auto* history = new HistoryPage(services_.model, [this] { showPlugins(); });
        history->setQuery(SearchQuery(search_->text().toStdString()));
        return history;
    }
    case DetailPage::storage: {
        auto* storage =
            new StoragePage(services_.model, [this](const std::string& brandID) { openBrand(brandID); });
        storage->setQuery(SearchQuery(searchText().toStdString()));
        return storage;
    }
    }
    return nullptr;
}

// The updates page asks for its two sheets; each is window-modal over this window and tells the
// page when it closes.
void LibraryWindow::presentUpdatesSheets(UpdatesPage& updates) {
    // Both presenters capture the page they are set on by reference. A page stays in the stack
    // once made, so showing another one does not invalidate that reference.
    updates.setNotesPresenter([this, &updates](const ReleaseNotesRequest& request) {
        auto* sheet = new ReleaseNotesSheet(ReleaseNotesTarget{request.title(), request.version, request.url},
                                            services_.workspace, this);
        // The sheet deletes itself on closing. The connection below has the page as its context,
        // so it ends with the page, and finished is emitted for accepting and rejecting alike, so
        // the page's request is cleared either way.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &QDialog::finished, &updates, [&updates] { updates.clearNotes(); });
        sheet->open();
    });
    updates.setVersionEditorPresenter([this, &updates](const ProductUpdate& update) {
        // The save callback runs after this function has returned, so it holds a copy of the
        // product ID and not the `update` reference.
        auto* editor = new VersionEditor(
            update,
            [&updates, id = update.productID](std::string text) {
                return updates.saveVersion(id, std::move(text));
            },
            this);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        connect(editor, &QDialog::finished, &updates, [&updates] { updates.clearEditing(); });
        editor->open();
    });
}

// Looks up a page without building it: null means it has not been shown yet, and callers then have
// nothing to update.
QWidget* LibraryWindow::page(DetailPage which) const {
    const auto found = pages_.find(which);
    return found == pages_.end() ? nullptr : found->second;
}

// Brings the detail area in line with the selection and the inventory. It may run any number of
// times for the same state, since a page is built only when the lookup finds none.
void LibraryWindow::showDetail() {
    const DetailChoice choice = chooseDetail(services_.model.inventory() != nullptr, selection_);
    shown_ = choice.page;
    QWidget* widget = page(shown_);
    if (widget == nullptr) {
        widget = makePage(shown_);
        pages_[shown_] = widget;
        detail_->addWidget(widget);
    }
    detail_->setCurrentWidget(widget);
    // The prompt follows the selection, not the page, so it is set again even when the same widget
    // stays in front.
    search_->setPlaceholderText(qText(searchPrompt(selection_)));
    // One brand page serves every selection that leads to it, so its brands are set on each call.
    // Format and search text go along because they may have changed before the page was built.
    if (auto* brandPage = qobject_cast<BrandPage*>(widget)) {
        brandPage->setBrands(choice.brandIDs);
        brandPage->setFormat(format_);
        brandPage->setQuery(SearchQuery(searchText().toStdString()));
    }
}

// Reads all four conditions again whichever signal fired, so the order in which scanning, running
// and downloading change does not matter.
void LibraryWindow::updateToolbar() {
    const LibraryModel& model = services_.model;
    const ToolbarState state = toolbarState(model.inventory() != nullptr, model.updates().isDownloading(),
                                            model.isScanning(), model.isRunning());
    checkButton_->setEnabled(state.checkForUpdatesEnabled);
    rescanButton_->setEnabled(state.scanAgainEnabled);
}

void LibraryWindow::updateBanners() {
    // Only the flags are passed on, one for each root parent, so their order is what tells which
    // parent each belongs to.
    std::vector<bool> writable;
    for (const auto& access : services_.facts.rootParents()) {
        writable.push_back(access.writable);
    }
    banners_->setRootParentsWritable(std::move(writable));
}

// One sheet at a time: a new pending operation replaces the open sheet; the sheet closes itself
// once the model no longer holds its operation, and its dismissal drops the operation.
void LibraryWindow::followPending() {
    const auto& pending = services_.model.pending();
    // With nothing pending there is nothing to open, and a repeated signal for the operation
    // already on the sheet must not open a second one. If the sheet shows one operation and
    // another becomes pending, the IDs differ and the code below swaps the sheets.
    if (!pending || (sheet_ && sheet_->operationID() == pending->id)) {
        return;
    }
    if (sheet_) {
        sheet_->close();
    }
    sheet_ = new ConfirmSheet(services_.model, *pending, this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->show();
}

void LibraryWindow::openBrand(const std::string& brandID) {
    setSelection({SidebarItem::brand(brandID)});
}

void LibraryWindow::showPlugins() {
    setSelection({SidebarItem::allPlugins()});
}

// Changes the selection from code, as when a page's callback asks for a brand or for all plugins.
// showDetail() is called here directly, so the page changes whether or not the sidebar signals; a
// second call would only show the same page again.
void LibraryWindow::setSelection(SidebarSelection selection) {
    selection_ = std::move(selection);
    sidebar_->setSelection(selection_);
    showDetail();
}

void LibraryWindow::setFormat(std::optional<PluginFormat> format) {
    format_ = format;
    // Of the pages only the brand page takes a format. If it has not been built, format_ keeps the
    // choice until showDetail() passes it on.
    if (auto* brandPage = qobject_cast<BrandPage*>(page(DetailPage::brand))) {
        brandPage->setFormat(format_);
    }
}

QString LibraryWindow::searchText() const {
    return search_->text();
}

void LibraryWindow::searchChanged() {
    // One query goes to each page already built, hidden ones included, so switching pages does not
    // bring up results for an older text.
    const SearchQuery query(searchText().toStdString());
    if (auto* storage = qobject_cast<StoragePage*>(page(DetailPage::storage))) {
        storage->setQuery(query);
    }
    if (auto* issues = qobject_cast<IssuesPage*>(page(DetailPage::issues))) {
        issues->setQuery(query);
    }
    if (auto* history = qobject_cast<HistoryPage*>(page(DetailPage::history))) {
        history->setQuery(query);
    }
    if (auto* updates = qobject_cast<UpdatesPage*>(page(DetailPage::updates))) {
        updates->setQuery(query);
    }
    if (auto* brandPage = qobject_cast<BrandPage*>(page(DetailPage::brand))) {
        brandPage->setQuery(query);
    }
}

} // namespace td
