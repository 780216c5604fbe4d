#include "Tandrel/UpdatesPages/UpdatesPage.hpp"

#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Desktop/Workspace.hpp"
#include "Tandrel/Relief/ReliefPanel.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/GroupTitle.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/PageScroll.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"
#include "Tandrel/UpdatesPages/InstallerConfirmSheet.hpp"
#include "Tandrel/UpdatesPages/UpdateRowWidgets.hpp"
#include "Tandrel/UpdatesPages/UpdatesWidgetKit.hpp"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <chrono>

namespace td {
namespace {

using namespace updateswidgets;

constexpr double reliefSeed = 4.1;
constexpr double notCheckedPixels = 12.5;
/// The source picker's segments, in the order of `sourceFilters`.
constexpr std::array segmentNames{"source-all", "source-vendor", "source-claude"};

/// Starts a model operation and lets it run on; the model outlives it or ends it.
template <typename T>
void start(QCoro::Task<T> task) {
    (void)task;
}

/// Awaits `task`, keeping alive the inventory it was started with.
QCoro::Task<bool> holding(std::shared_ptr<const Inventory> inventory, QCoro::Task<bool> task) {
    const bool result = co_await std::move(task);
    inventory.reset();
    co_return result;
}

QCoro::Task<> holding(std::shared_ptr<const Inventory> inventory, QCoro::Task<> task) {
    co_await std::move(task);
    inventory.reset();
}

QUrl qUrl(const URL& url) {
    return QUrl(QString::fromStdString(url.text()));
}

/// A disclosure: an arrow and the title, checked while open.
QToolButton* disclosure(const std::string& title, bool open, QWidget* parent, double pixels,
                        QFont::Weight weight) {
    auto* const out = new QToolButton(parent);
    out->setText(qText(title));
    out->setCheckable(true);
    out->setChecked(open);
    out->setAutoRaise(true);
    out->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    out->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    out->setFont(fontOf(*parent, pixels, weight));
    return out;
}

} // namespace

UpdatesPage::UpdatesPage(LibraryModel& model, Workspace& workspace, DiskFacts& disk, OpenBrand openBrand,
                         ShowPlugins showPlugins, SandboxFlags sandbox, QWidget* parent)
    : QWidget(parent), model_(model), workspace_(workspace), disk_(disk), openBrand_(std::move(openBrand)),
      showPlugins_(std::move(showPlugins)), sandbox_(std::move(sandbox)),
      now_([] { return std::chrono::system_clock::now(); }), rebuild_([this] { rebuild(); }) {
    setObjectName(QStringLiteral("page-updates"));
    stack_ = new QStackedLayout(this);
    panelHost_ = new QWidget(this);
    panelHost_->setObjectName(QStringLiteral("updates-panel-host"));
    column(panelHost_, 0);
    scroll_ = new PageScroll(this);
    scroll_->setObjectName(QStringLiteral("updates-scroll"));
    stack_->addWidget(panelHost_);
    stack_->addWidget(scroll_);

    const auto schedule = [this] { rebuild_.schedule(); };
    connect(&model_, &LibraryModel::inventoryChanged, this, schedule);
    UpdatesModel& updates = model_.updates();
    for (const auto signal :
         {&UpdatesModel::reportChanged, &UpdatesModel::isDownloadingChanged, &UpdatesModel::problemChanged,
          &UpdatesModel::pendingSubmissionsChanged, &UpdatesModel::downloadsChanged,
          &UpdatesModel::selectionChanged, &UpdatesModel::shareUnknownPluginsChanged,
          &UpdatesModel::collapsedBrandsChanged, &UpdatesModel::installerRequestsChanged,
          &UpdatesModel::lastSubmissionChanged, &UpdatesModel::pendingConfirmationChanged}) {
        connect(&updates, signal, this, schedule);
    }
    connect(&disk_, &DiskFacts::installedManagersChanged, this, schedule);
    connect(&disk_, &DiskFacts::confirmationChanged, this, schedule);
    rebuild();
}

UpdatesPage::~UpdatesPage() {
    closeSheet();
}

void UpdatesPage::setQuery(const SearchQuery& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    rebuild_.schedule();
}

void UpdatesPage::setFilter(SourceFilter filter) {
    if (filter == view_.filter) {
        return;
    }
    view_.filter = filter;
    rebuild_.schedule();
}

void UpdatesPage::setNotesPresenter(NotesPresenter presenter) {
    notesPresenter_ = std::move(presenter);
    if (notes_ && notesPresenter_) {
        notesPresenter_(*notes_);
    }
}

void UpdatesPage::setVersionEditorPresenter(VersionEditorPresenter presenter) {
    versionEditor_ = std::move(presenter);
    if (editing_ && versionEditor_) {
        versionEditor_(*editing_);
    }
}

void UpdatesPage::setClock(Clock clock) {
    now_ = std::move(clock);
    rebuild_.schedule();
}

QCoro::Task<bool> UpdatesPage::saveVersion(std::string productID, std::string text) {
    const auto inventory = model_.inventory();
    if (!inventory) {
        co_return false;
    }
    co_return co_await holding(inventory,
                               model_.updates().setManualVersionText(text, std::move(productID), *inventory));
}

void UpdatesPage::showNotes(const URL& url, const std::string& name,
                            const std::optional<std::string>& version) {
    const NotesOpening opening = notesOpening(url, name, version);
    if (!opening.sheet) {
        workspace_.open(qUrl(url));
        return;
    }
    notes_ = opening.sheet;
    if (notesPresenter_) {
        notesPresenter_(*notes_);
    }
}

UpdatesPageContent UpdatesPage::content() const {
    const UpdatesFacts facts = UpdatesFacts::read(model_, disk_, now_(), Calendar::current());
    return describeUpdatesPage(facts, query_, view_);
}

void UpdatesPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        rebuild_.schedule();
    }
}

// The page's shape.

void UpdatesPage::rebuild() {
    const UpdatesPageContent described = content();
    const bool cameOnScreen = described.mode == UpdatesPageMode::list && shownMode_ != UpdatesPageMode::list;
    shownMode_ = described.mode;
    if (described.mode == UpdatesPageMode::list) {
        buildList(described);
        stack_->setCurrentWidget(scroll_);
    } else {
        buildPanel(described);
        stack_->setCurrentWidget(panelHost_);
        closeSheet();
    }
    if (cameOnScreen) {
        applyLaunchFlags();
    }
    if (described.mode == UpdatesPageMode::list) {
        followConfirmation();
    }
}

void UpdatesPage::buildPanel(const UpdatesPageContent& content) {
    QLayout& host = *panelHost_->layout();
    while (QLayoutItem* const item = host.takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* const panel = new ReliefPanel(reliefSeed, panelHost_);
    panel->setObjectName(QStringLiteral("updates-panel"));
    panel->addContent(new SectionTitle(qText(texts::text("Updates"))));
    QLabel* const message =
        content.panel.headline
            ? wrappingLabel(content.panel.message, ThemeColor::tdInk, panelHost_, 15, QFont::DemiBold)
            : wrappingLabel(content.panel.message, ThemeColor::tdInk2, panelHost_);
    message->setObjectName(QStringLiteral("updates-panel-message"));
    panel->addContent(message);
    if (content.panel.checked) {
        QLabel* const checked = wrappingLabel(*content.panel.checked, ThemeColor::tdInk2, panelHost_);
        checked->setObjectName(QStringLiteral("updates-checked"));
        panel->addContent(checked);
    }
    if (content.panel.notice) {
        QLabel* const notice = wrappingLabel(*content.panel.notice, ThemeColor::tdWarn, panelHost_);
        notice->setObjectName(QStringLiteral("updates-notice"));
        panel->addContent(notice);
    }
    panel->addContent(checkButton(content.isDownloading, panelHost_));
    host.addWidget(panel);
}

void UpdatesPage::buildList(const UpdatesPageContent& content) {
    QVBoxLayout& column = scroll_->freshColumn();
    column.setSpacing(0);
    addHeader(column, content);
    column.addWidget(new SectionTitle(qText(texts::text("Updates"))));
    addSubtitle(column, content);
    if (content.consent) {
        addConsent(column, *content.consent);
    }
    if (content.nothingFound) {
        addNothingFound(column, *content.nothingFound, content.nothingFoundHint);
    }
    QWidget* const owner = column.parentWidget();
    for (const AppGroupView& group : content.appGroups) {
        column.addWidget(appGroupWidget(group, *this, owner));
    }
    addPlugins(column, content);
    if (content.notChecked) {
        addNotChecked(column, *content.notChecked);
    } else if (!content.foundSkipped.empty()) {
        addFoundSkipped(column, content.foundSkipped);
    }
    addFooter(column, content.footer);
    column.addStretch(1);
}

void UpdatesPage::addHeader(QVBoxLayout& column, const UpdatesPageContent& content) {
    QWidget* const owner = column.parentWidget();
    auto* const header = new QWidget(owner);
    header->setObjectName(QStringLiteral("updates-header"));
    QHBoxLayout* const layout = row(header, 8);
    layout->setContentsMargins(0, 0, 0, 22);

    auto* const picker = new QWidget(header);
    picker->setObjectName(QStringLiteral("updates-source-picker"));
    picker->setAccessibleName(qText(texts::text("Source")));
    QHBoxLayout* const segments = row(picker, 0);
    auto* const group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (const SourceFilter filter : sourceFilters) {
        QPushButton* const segment = button(sourceFilterLabel(filter), picker);
        segment->setObjectName(QString::fromLatin1(segmentNames[static_cast<std::size_t>(filter)]));
        segment->setCheckable(true);
        segment->setChecked(filter == content.filter);
        group->addButton(segment);
        connect(segment, &QPushButton::clicked, this, [this, filter] { setFilter(filter); });
        segments->addWidget(segment);
    }
    layout->addWidget(picker);
    layout->addStretch(1);
    if (content.downloadInstallers) {
        QPushButton* const download = button(*content.downloadInstallers, header, false, true);
        download->setObjectName(QStringLiteral("download-installers"));
        connect(download, &QPushButton::clicked, this, [this] {
            UpdatesModel& updates = model_.updates();
            updates.askToDownload(updates.installerChoices());
        });
        layout->addWidget(download);
    }
    layout->addWidget(checkButton(content.isDownloading, header));
    column.addWidget(header);
}

void UpdatesPage::addSubtitle(QVBoxLayout& column, const UpdatesPageContent& content) {
    QWidget* const owner = column.parentWidget();
    auto* const subtitle = new QWidget(owner);
    subtitle->setObjectName(QStringLiteral("updates-subtitle"));
    QVBoxLayout* const layout = updateswidgets::column(subtitle, 4);
    layout->setContentsMargins(0, 14, 0, 0);
    QLabel* const summary = wrappingLabel(content.summary, ThemeColor::tdInk2, subtitle);
    summary->setObjectName(QStringLiteral("updates-summary"));
    layout->addWidget(summary);
    if (content.notice) {
        QLabel* const notice = wrappingLabel(*content.notice, ThemeColor::tdWarn, subtitle);
        notice->setObjectName(QStringLiteral("updates-notice"));
        layout->addWidget(notice);
    }
    column.addWidget(subtitle);
}

void UpdatesPage::addConsent(QVBoxLayout& column, const ConsentView& consent) {
    QWidget* const owner = column.parentWidget();
    column.addSpacing(16);
    auto* const box = new QFrame(owner);
    box->setObjectName(QStringLiteral("updates-consent"));
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    box->setLineWidth(1);
    QPalette outline = box->palette();
    outline.setColor(QPalette::WindowText, themeColor(ThemeColor::tdLine2, *this));
    box->setPalette(outline);
    QVBoxLayout* const layout = updateswidgets::column(box, 6);
    layout->setContentsMargins(14, 14, 14, 14);

    QLabel* const title = wrappingLabel(consent.title, ThemeColor::tdInk, box, 13, QFont::DemiBold);
    title->setObjectName(QStringLiteral("consent-title"));
    layout->addWidget(title);
    QLabel* const body = wrappingLabel(consent.body, ThemeColor::tdInk2, box);
    body->setObjectName(QStringLiteral("consent-body"));
    layout->addWidget(body);
    QToolButton* const toggle = disclosure(texts::text("Show list"), view_.showList, box, 13, QFont::Normal);
    toggle->setObjectName(QStringLiteral("consent-show-list"));
    tint(*toggle, ThemeColor::tdInk, *this);
    connect(toggle, &QToolButton::toggled, this, [this](bool open) {
        view_.showList = open;
        rebuild_.schedule();
    });
    layout->addWidget(toggle);
    if (view_.showList) {
        QLabel* const list = wrappingLabel(consent.list, ThemeColor::tdInk2, box, 12);
        list->setObjectName(QStringLiteral("consent-list"));
        list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(list);
    }
    auto* const buttons = new QHBoxLayout;
    QPushButton* const send = button(texts::text("Send"), box, false, true);
    send->setObjectName(QStringLiteral("consent-send"));
    connect(send, &QPushButton::clicked, this, [this] { answerSharing(true); });
    QPushButton* const dontSend = button(texts::text("Don’t send"), box);
    dontSend->setObjectName(QStringLiteral("consent-dont-send"));
    connect(dontSend, &QPushButton::clicked, this, [this] { answerSharing(false); });
    buttons->addWidget(send);
    buttons->addWidget(dontSend);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    column.addWidget(box);
}

void UpdatesPage::addNothingFound(QVBoxLayout& column, const std::string& title, const std::string& hint) {
    QWidget* const owner = column.parentWidget();
    column.addSpacing(28);
    auto* const block = new QWidget(owner);
    block->setObjectName(QStringLiteral("updates-nothing-found"));
    QVBoxLayout* const layout = updateswidgets::column(block, 12);
    layout->addWidget(new NoSearchResults(qText(title), qText(hint), block));
    QPushButton* const search = button(texts::text("Search in All plugins"), block);
    search->setObjectName(QStringLiteral("search-all-plugins"));
    connect(search, &QPushButton::clicked, this, [this] {
        if (showPlugins_) {
            showPlugins_();
        }
    });
    layout->addWidget(search);
    column.addWidget(block);
}

void UpdatesPage::addPlugins(QVBoxLayout& column, const UpdatesPageContent& content) {
    if (!content.pluginsNote) {
        return;
    }
    QWidget* const owner = column.parentWidget();
    auto* const title = new GroupTitle(qText(texts::text("Plugins")), owner);
    title->setObjectName(QStringLiteral("plugins-title"));
    title->setNote(qText(*content.pluginsNote));
    column.addWidget(title);
    for (const PluginGroupView& group : content.pluginGroups) {
        column.addWidget(pluginGroupWidget(group, *this, owner));
    }
}

void UpdatesPage::addNotChecked(QVBoxLayout& column, const NotCheckedView& notChecked) {
    QWidget* const owner = column.parentWidget();
    column.addSpacing(24);
    auto* const section = new QWidget(owner);
    section->setObjectName(QStringLiteral("updates-not-checked"));
    QVBoxLayout* const layout = updateswidgets::column(section, 0);
    QToolButton* const toggle =
        disclosure(texts::text("Not checked"), view_.showNotChecked, section, 13, QFont::DemiBold);
    toggle->setObjectName(QStringLiteral("not-checked-toggle"));
    tint(*toggle, ThemeColor::tdInk, *this);
    connect(toggle, &QToolButton::toggled, this, [this](bool open) {
        view_.showNotChecked = open;
        rebuild_.schedule();
    });
    layout->addWidget(toggle);
    column.addWidget(section);
    if (!view_.showNotChecked) {
        return;
    }
    auto* const body = new QWidget(section);
    body->setObjectName(QStringLiteral("not-checked-content"));
    QVBoxLayout* const lines = updateswidgets::column(body, 10);
    lines->setContentsMargins(0, 8, 0, 0);
    if (notChecked.missing) {
        auto* const missing = new QWidget(body);
        QVBoxLayout* const stack = updateswidgets::column(missing, 2);
        QLabel* const count =
            wrappingLabel(*notChecked.missing, ThemeColor::tdInk, missing, notCheckedPixels);
        count->setObjectName(QStringLiteral("not-checked-missing"));
        stack->addWidget(count);
        if (notChecked.missingStatus) {
            QLabel* const status = wrappingLabel(notChecked.missingStatus->text,
                                                 notChecked.missingStatus->color, missing, notCheckedPixels);
            status->setObjectName(QStringLiteral("not-checked-sending"));
            stack->addWidget(status);
        }
        lines->addWidget(missing);
    }
    for (const auto& [text, name] : {std::pair{notChecked.uncheckable, "not-checked-uncheckable"},
                                     std::pair{notChecked.withoutVersion, "not-checked-without-version"}}) {
        if (text) {
            QLabel* const line = wrappingLabel(*text, ThemeColor::tdInk, body, notCheckedPixels);
            line->setObjectName(QString::fromLatin1(name));
            lines->addWidget(line);
        }
    }
    for (const std::string& failed : notChecked.failed) {
        QLabel* const line = wrappingLabel(failed, ThemeColor::tdInk, body, notCheckedPixels);
        line->setObjectName(QStringLiteral("not-checked-failed"));
        lines->addWidget(line);
    }
    if (!notChecked.skipped.empty()) {
        lines->addWidget(label(texts::text("Skipped versions"), ThemeColor::tdInk, body, notCheckedPixels));
        for (const SkippedRowView& skipped : notChecked.skipped) {
            lines->addWidget(skippedRowWidget(skipped, *this, body));
        }
    }
    layout->addWidget(body);
}

void UpdatesPage::addFoundSkipped(QVBoxLayout& column, const std::vector<SkippedRowView>& rows) {
    QWidget* const owner = column.parentWidget();
    auto* const title = new GroupTitle(qText(texts::text("Skipped versions")), owner);
    title->setObjectName(QStringLiteral("skipped-title"));
    column.addWidget(title);
    for (const SkippedRowView& skipped : rows) {
        auto* const frame = new QWidget(owner);
        QVBoxLayout* const layout = updateswidgets::column(frame, 0);
        layout->setContentsMargins(0, 9, 0, 0);
        layout->addWidget(skippedRowWidget(skipped, *this, frame));
        layout->addSpacing(9);
        layout->addWidget(new Hairline(false, frame));
        column.addWidget(frame);
    }
}

void UpdatesPage::addFooter(QVBoxLayout& column, const std::vector<std::string>& lines) {
    QWidget* const owner = column.parentWidget();
    auto* const footer = new QWidget(owner);
    footer->setObjectName(QStringLiteral("updates-footer"));
    QVBoxLayout* const layout = updateswidgets::column(footer, 4);
    layout->setContentsMargins(0, 18, 0, 18);
    for (const std::string& line : lines) {
        layout->addWidget(wrappingLabel(line, ThemeColor::tdMute, footer, 12));
    }
    column.addWidget(footer);
}

QWidget* UpdatesPage::checkButton(bool isDownloading, QWidget* parent) {
    if (!isDownloading) {
        QPushButton* const check = button(texts::text("Check for updates"), parent);
        check->setObjectName(QStringLiteral("updates-check"));
        connect(check, &QPushButton::clicked, this, &UpdatesPage::checkForUpdates);
        return check;
    }
    auto* const progress = new QWidget(parent);
    progress->setObjectName(QStringLiteral("updates-downloading"));
    QHBoxLayout* const layout = row(progress, 8);
    auto* const busy = new QProgressBar(progress);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(32, 8);
    layout->addWidget(busy);
    layout->addWidget(label(texts::text("Downloading the version list…"), ThemeColor::tdInk2, progress));
    return progress;
}

void UpdatesPage::checkForUpdates() {
    if (auto inventory = model_.inventory()) {
        start(model_.updates().downloadNow(std::move(inventory)));
    }
}

void UpdatesPage::answerSharing(bool answer) {
    if (const auto inventory = model_.inventory()) {
        start(holding(inventory, model_.updates().answerSharing(answer, *inventory)));
    }
}

// The installer sheet and the launch flags.

void UpdatesPage::followConfirmation() {
    const auto& pending = model_.updates().pendingConfirmation();
    const auto& confirmation = disk_.confirmation();
    if (!pending) {
        closeSheet();
        return;
    }
    if (!confirmation || (sheet_ && sheet_->confirmation() == *confirmation)) {
        return;
    }
    closeSheet();
    auto* const sheet = new InstallerConfirmSheet(
        *confirmation, [this, requests = *pending] { model_.updates().startDownloads(requests); }, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // However the sheet ends, the requests are no longer pending; a replaced sheet leaves the
        // new requests alone.
        if (sheet_ == sheet) {
            sheet_ = nullptr;
            model_.updates().setPendingConfirmation(std::nullopt);
        }
    });
    sheet->open();
}

void UpdatesPage::closeSheet() {
    if (InstallerConfirmSheet* const sheet = sheet_) {
        sheet_ = nullptr;
        sheet->close();
    }
}

void UpdatesPage::applyLaunchFlags() {
    if (model_.environment().installer) {
        return;
    }
    UpdatesModel& updates = model_.updates();
    for (const std::string& key : sandbox_.collapsedBrands) {
        if (!updates.collapsedBrands().contains(key)) {
            updates.toggleBrand(key, {});
        }
    }
    if (!sandbox_.releaseNotes) {
        return;
    }
    if (const auto url = URL::parse(*sandbox_.releaseNotes)) {
        showNotes(*url, sandbox_.releaseNotesName.value_or(texts::text("Release notes")),
                  sandbox_.releaseNotesVersion);
    }
}

// Row actions.

void UpdatesPage::toggleSelection(const std::string& id) {
    model_.updates().toggleSelection(id);
}

void UpdatesPage::askToDownload(const DownloadRequest& request) {
    model_.updates().askToDownload({request});
}

void UpdatesPage::cancelDownload(const std::string& id) {
    model_.updates().cancelDownload(id);
}

void UpdatesPage::retryDownload(const std::string& id) {
    model_.updates().retryDownload(id);
}

void UpdatesPage::reveal(const FileURL& file) {
    workspace_.reveal({file});
}

void UpdatesPage::skip(const ProductUpdate& update) {
    start(model_.updates().skip(update));
}

void UpdatesPage::skip(const AppUpdate& app) {
    start(model_.updates().skip(app));
}

void UpdatesPage::stopSkipping(const ProductUpdate& update) {
    start(model_.updates().stopSkipping(update));
}

void UpdatesPage::stopSkipping(const AppUpdate& app) {
    start(model_.updates().stopSkipping(app));
}

void UpdatesPage::showNotes(const NotesLink& link) {
    showNotes(link.url, link.name, link.version);
}

void UpdatesPage::openWebsite(const URL& url) {
    workspace_.open(qUrl(url));
}

void UpdatesPage::open(const OpenButton& button) {
    if (button.application) {
        workspace_.openApplication(*button.application);
    } else if (button.website) {
        workspace_.open(qUrl(*button.website));
    }
}

void UpdatesPage::editVersion(const ProductUpdate& update) {
    editing_ = update;
    if (versionEditor_) {
        versionEditor_(update);
    }
}

void UpdatesPage::useFoundVersion(const ProductUpdate& update) {
    if (const auto inventory = model_.inventory()) {
        start(holding(inventory,
                      model_.updates().setManualVersion(update.productID, std::nullopt, *inventory)));
    }
}

void UpdatesPage::showBrand(const std::string& vendor) {
    if (openBrand_) {
        openBrand_(vendor);
    }
}

void UpdatesPage::trashProduct(const std::string& productID) {
    model_.prepareTrash(productID);
}

void UpdatesPage::trashBrand(const std::string& vendor) {
    model_.prepareTrashBrand(vendor);
}

void UpdatesPage::toggleBrand(const std::string& vendor, const std::vector<std::string>& rows) {
    model_.updates().toggleBrand(vendor, rows);
}

void UpdatesPage::expand(const std::string& key) {
    view_.expanded.insert(key);
    rebuild_.schedule();
}

} // namespace td
