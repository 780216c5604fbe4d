/*
 * Turns an issues description into Qt widgets and sends the user's clicks back to the library
 * model or to the page's own view state. Model signals, a new query, view state changes and
 * palette changes all schedule one rebuild, which describes the page afresh and makes new widgets
 * when the result differs from what is on screen. A rebuild shows either the empty panel or the
 * scrolling list, and the make functions read the stored description, so it has to be replaced
 * before they run. Click handlers don't edit widgets; they change state or call the model and let
 * the next rebuild show the outcome.
 */
#include "Tandrel/LibraryPages/IssuesPage.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "Tandrel/LibraryPages/PageWidgets.hpp"
#include "Tandrel/LibraryPages/TwoToneLine.hpp"
#include "Tandrel/Relief/ReliefPanel.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/PageScroll.hpp"
#include "Tandrel/Theme/PathFont.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace td {

using namespace pageWidgets;

namespace {

constexpr double emptySeed = 3.4;
// Shared by the name column of the issue rows and the kind column of the ignored rows, so both
// lists start their second column at the same place.
constexpr int nameWidth = 200;
constexpr int chipColumnWidth = 52;

/// A group's header: a flat button whose label is laid out by its child widgets, which pass every
/// click on to it, so that its whole rectangle takes clicks.
class GroupHeader final : public QAbstractButton {
public:
    // The text set here is not painted, since paintEvent draws nothing; it gives the button a name
    // for accessibility, while the visible title is a label added later. With a fixed vertical
    // policy, the header takes its height from the layout of its labels.
    explicit GroupHeader(const QString& title) {
        setObjectName(QStringLiteral("issues-group-header"));
        setText(title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Mouse events go to the widget under the pointer first, so a label without this attribute
    // would stand between the pointer and the button. A label put straight into the layout would
    // bypass this step.
    void addLabel(QHBoxLayout& layout, QLabel* label, int stretch = 0) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout.addWidget(label, stretch);
    }

protected:
    // QAbstractButton leaves painting to its subclasses, so an override is required even though
    // the child labels do all the drawing.
    void paintEvent(QPaintEvent*) override {}
};

// The widget is made without a parent; the layout it is added to gives it one, and with it an
// owner. The fixed policy keeps the button at its hinted size instead of stretching with the row.
QPushButton* button(const std::string& text, const QString& name) {
    auto* widget = new QPushButton(qText(text));
    widget->setObjectName(name);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return widget;
}

} // namespace

IssuesPage::IssuesPage(LibraryModel& model, QWidget* parent, Calendar calendar)
    : QWidget(parent), model_(model), calendar_(std::move(calendar)), home_(userAccount::homeFolder()) {
    setObjectName(QStringLiteral("page-issues"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    scroll_ = new PageScroll(this);
    // A permanent scroll bar keeps the width available to the rows the same when opening a group
    // makes the content taller than the page.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout_->addWidget(scroll_);

    // The loop deduces one pointer type from the list, so a signal added here must have the same
    // signature as the others. The scanning and running signals matter because they decide whether
    // "Scan again" is enabled.
    for (const auto signal : {&LibraryModel::issuesChanged, &LibraryModel::ignoredIssuesChanged,
                              &LibraryModel::lastScanChanged, &LibraryModel::inventoryChanged,
                              &LibraryModel::isScanningChanged, &LibraryModel::isRunningChanged}) {
        connect(&model_, signal, this, &IssuesPage::scheduleRebuild);
    }
    // Builds directly instead of scheduling, so the page already has its content and description
    // when the constructor returns.
    rebuild();
}

void IssuesPage::setQuery(const SearchQuery& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    scheduleRebuild();
}

// The inventory goes in as a borrowed pointer, which may be null, so the result is meant for the
// describing call that follows and not for keeping. Scanning and running each rule out a new scan.
IssuesInputs IssuesPage::inputs() const {
    return IssuesInputs{.issues = model_.issues(),
                        .ignored = model_.ignoredIssues(),
                        .lastScan = model_.lastScan(),
                        .inventory = model_.inventory().get(),
                        .canScan = !model_.isScanning() && !model_.isRunning(),
                        .home = home_};
}

void IssuesPage::rebuild() {
    IssuesPageDescription description = describeIssuesPage(inputs(), query_, state_, calendar_);
    // Skipping an equal description leaves the existing widgets, and so the scroll position and
    // focus, untouched when a signal brings no visible change. The built_ flag lets the first
    // build through even if its description equals a default one.
    if (built_ && description == description_) {
        return;
    }
    built_ = true;
    description_ = std::move(description);
    if (description_.isEmptyPanel) {
        showEmptyPanel();
    } else {
        showList();
    }
}

void IssuesPage::showEmptyPanel() {
    // Takes over the old panel, which may be null, and deletes it when the function returns, after
    // the new panel has taken its place. This covers going from one empty panel to another, for
    // example when scanning disables the button.
    const std::unique_ptr<QWidget> previous(emptyPanel_);
    auto* panel = new ReliefPanel(emptySeed, this);
    emptyPanel_ = panel;
    panel->addContent(new SectionTitle(QString::fromStdString(texts::text("Issues"))));
    QLabel* text =
        plainLabel(description_.emptyText, QStringLiteral("issues-empty-text"), ThemeColor::tdInk2, *this);
    text->setWordWrap(true);
    panel->addContent(text);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeScanButton(), 0, Qt::AlignVCenter);
    if (!description_.showIgnoredButton.empty()) {
        QPushButton* show = button(description_.showIgnoredButton, QStringLiteral("issues-show-ignored"));
        connect(show, &QPushButton::clicked, this, [this] { setShowIgnored(true); });
        row->addWidget(show, 0, Qt::AlignVCenter);
    }
    panel->addContent(buttons);
    // The list is hidden, not deleted. A hidden widget takes no room in the layout, so the panel
    // gets the whole page until showList brings the scroll area back.
    scroll_->hide();
    layout_->addWidget(panel);
}

void IssuesPage::showList() {
    if (emptyPanel_ != nullptr) {
        delete emptyPanel_;
        // Clearing the pointer is essential: showEmptyPanel deletes whatever it points to, so a
        // stale value would be deleted a second time.
        emptyPanel_ = nullptr;
    }
    scroll_->show();
    QVBoxLayout& column = scroll_->freshColumn();
    auto* title = new SectionTitle(QString::fromStdString(texts::text("Issues")));
    column.addWidget(title);
    column.addSpacing(14);

    // Neither branch runs when a search matches ignored issues only; the page then goes from its
    // title straight to the ignored section.
    if (description_.showsEmptyNotice) {
        column.addWidget(makeEmptyNotice());
    } else if (!description_.noResultsTitle.empty()) {
        column.addWidget(new NoSearchResults(qText(description_.noResultsTitle)));
    }
    if (!description_.groups.empty()) {
        QLabel* summary =
            plainLabel(description_.summary, QStringLiteral("issues-summary"), ThemeColor::tdInk2, *this);
        summary->setWordWrap(true);
        column.addWidget(summary);
        column.addSpacing(26);
        for (const IssuesPageGroup& group : description_.groups) {
            column.addWidget(makeGroup(group));
        }
        // Each group draws a line only above itself, so the last one needs this line to close it.
        column.addWidget(new Hairline(true));
    }
    if (!description_.ignoredRows.empty()) {
        column.addSpacing(24);
        column.addWidget(makeIgnoredSection());
    }
}

QWidget* IssuesPage::makeEmptyNotice() {
    auto* notice = new QWidget;
    notice->setObjectName(QStringLiteral("issues-empty-notice"));
    auto* stack = new QVBoxLayout(notice);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(
        plainLabel(description_.emptyText, QStringLiteral("issues-empty-text"), ThemeColor::tdInk2, *this));
    stack->addWidget(makeScanButton(), 0, Qt::AlignLeading);
    return notice;
}

// Used by both the empty panel and the notice in the list. The enabled state is fixed when the
// button is made, and a change in it reaches the screen because it is part of the compared
// description.
QPushButton* IssuesPage::makeScanButton() {
    QPushButton* scan = button(texts::text("Scan again"), QStringLiteral("issues-scan-again"));
    scan->setEnabled(description_.scanEnabled);
    connect(scan, &QPushButton::clicked, this, [this] { startDetached(model_.rescan()); });
    return scan;
}

QWidget* IssuesPage::makeGroup(const IssuesPageGroup& group) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("issues-group"));
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new Hairline(true));
    stack->addWidget(makeGroupHeader(group));
    // A closed group consists of its line and header. Its description carries no rows or texts, so
    // nothing below this point would have content.
    if (!group.expanded) {
        return widget;
    }
    QLabel* explanation =
        plainLabel(group.explanation, QStringLiteral("issues-group-explanation"), ThemeColor::tdInk2, *this);
    explanation->setWordWrap(true);
    stack->addWidget(explanation);
    stack->addSpacing(10);
    for (const IssuesPageRow& row : group.rows) {
        stack->addWidget(makeIssueRow(row));
    }
    if (!group.hiddenText.empty()) {
        stack->addWidget(makeHiddenRow(group));
    }
    if (!group.fixAllLabel.empty()) {
        stack->addSpacing(12);
        QPushButton* fixAll = button(group.fixAllLabel, QStringLiteral("issues-fix-all"));
        fixAll->setToolTip(qText(group.fixAllToolTip));
        // Swaps the usual roles, ink as the fill and background as the text, to set this button
        // apart from the single fixes. The colours are copied into the palette now and don't
        // follow a later theme change by themselves.
        QPalette palette = fixAll->palette();
        palette.setColor(QPalette::Button, themeColor(ThemeColor::tdInk, *this));
        palette.setColor(QPalette::ButtonText, themeColor(ThemeColor::tdBg, *this));
        fixAll->setPalette(palette);
        // The kind is captured by value because the group belongs to description_, which the next
        // rebuild replaces. The same holds for the issues captured by the row buttons.
        connect(fixAll, &QPushButton::clicked, this,
                [this, kind = group.kind] { model_.prepareFixAll(kind); });
        stack->addWidget(fixAll, 0, Qt::AlignLeading);
        stack->addSpacing(20);
    }
    return widget;
}

QWidget* IssuesPage::makeGroupHeader(const IssuesPageGroup& group) {
    auto* header = new GroupHeader(qText(group.title));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(14);
    header->addLabel(*row, plainLabel(group.title, QStringLiteral("issues-group-title"), std::nullopt, *this,
                                      systemFont(16, QFont::DemiBold)));
    header->addLabel(
        *row, plainLabel(group.count, QStringLiteral("issues-group-count"), ThemeColor::tdMute, *this));
    row->addStretch();
    QLabel* sign = plainLabel(group.sign, QStringLiteral("issues-group-sign"), std::nullopt, *this,
                              systemFont(22, QFont::Light));
    sign->setFixedWidth(20);
    sign->setAlignment(Qt::AlignCenter);
    // An inactive header keeps its sign in the layout and only makes it invisible, so the title
    // and count stay where they are when a search starts or ends.
    if (!group.headerActive) {
        // Inside the header button the labels draw in the button text colour.
        QPalette palette = sign->palette();
        palette.setColor(QPalette::WindowText, Qt::transparent);
        palette.setColor(QPalette::ButtonText, Qt::transparent);
        sign->setPalette(palette);
    }
    header->addLabel(*row, sign);
    connect(header, &QAbstractButton::clicked, this, [this, kind = group.kind, active = group.headerActive] {
        // During a search the header still accepts clicks but ignores them. Groups are all open
        // then, so a toggle would show no effect until the search was cleared.
        if (active) {
            toggleGroup(kind);
        }
    });
    return header;
}

QWidget* IssuesPage::makeIssueRow(const IssuesPageRow& row) {
    auto* content = new QHBoxLayout;
    content->setSpacing(16);
    content->setAlignment(Qt::AlignTop);

    QLabel* name = plainLabel(row.name, QStringLiteral("issue-name"), std::nullopt, *this,
                              systemFont(13, QFont::DemiBold));
    name->setFixedWidth(nameWidth);
    name->setWordWrap(true);
    content->addWidget(name, 0, Qt::AlignTop);

    // The column keeps its width even when the issue has no format and no chip is added, so the
    // file lines of all rows begin at the same place.
    auto* chipColumn = new QWidget;
    chipColumn->setFixedWidth(chipColumnWidth);
    auto* chipLayout = new QHBoxLayout(chipColumn);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    if (row.format) {
        chipLayout->addWidget(new FormatChip(formatChipLook(*row.format, std::nullopt, true, false)), 0,
                              Qt::AlignLeading | Qt::AlignTop);
    }
    chipLayout->addStretch();
    content->addWidget(chipColumn, 0, Qt::AlignTop);

    auto* files = new QVBoxLayout;
    files->setSpacing(2);
    for (const IssueFileLine& file : row.files) {
        // Long text loses its beginning rather than its end, which keeps the last folder or file
        // name readable. The tooltip carries the full path.
        auto* line = new TwoToneLine(qText(file.text), qText(file.marker), file.markerColor, Qt::ElideLeft);
        line->setObjectName(QStringLiteral("issue-file"));
        line->setFont(pathFont(*this));
        line->setToolTip(qText(file.toolTip));
        files->addWidget(line);
    }
    content->addLayout(files, 1);

    // The label is absent when there was no inventory to work out a fix from; the row then offers
    // only the ignore button.
    if (row.fixLabel) {
        QPushButton* fix = button(*row.fixLabel, QStringLiteral("issue-fix"));
        connect(fix, &QPushButton::clicked, this, [this, issue = row.issue] { model_.prepareFix(issue); });
        content->addWidget(fix, 0, Qt::AlignTop);
    }
    QPushButton* ignore = button(row.ignoreLabel, QStringLiteral("issue-ignore"));
    ignore->setFlat(true);
    setTextColor(*ignore, ThemeColor::tdInk2, *this);
    connect(ignore, &QPushButton::clicked, this,
            [this, issue = row.issue] { startDetached(model_.ignore(issue)); });
    content->addWidget(ignore, 0, Qt::AlignTop);
    return hairlineRow(QStringLiteral("issue-row"), content, 8);
}

QWidget* IssuesPage::makeHiddenRow(const IssuesPageGroup& group) {
    auto* content = new QHBoxLayout;
    content->addWidget(
        plainLabel(group.hiddenText, QStringLiteral("issues-hidden-count"), ThemeColor::tdMute, *this), 0,
        Qt::AlignVCenter);
    QPushButton* showAll = button(texts::text("Show all"), QStringLiteral("issues-show-all"));
    showAll->setFlat(true);
    showAll->setCursor(Qt::PointingHandCursor);
    QPalette palette = showAll->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    showAll->setPalette(palette);
    connect(showAll, &QPushButton::clicked, this, [this, kind = group.kind] {
        // Nothing in this class takes a kind out of this set, so the group stays fully listed for
        // the life of the page, even after it is closed and opened again.
        state_.showAll.insert(kind);
        scheduleRebuild();
    });
    content->addWidget(showAll, 0, Qt::AlignVCenter);
    content->addStretch();
    return hairlineRow(QStringLiteral("issues-hidden-row"), content, 8);
}

QWidget* IssuesPage::makeIgnoredSection() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("issues-ignored"));
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* disclosure = new QToolButton;
    disclosure->setObjectName(QStringLiteral("issues-ignored-toggle"));
    disclosure->setText(qText(description_.ignoredLabel));
    // A tool button shows only its icon by default, so without this style the label would be
    // missing beside the arrow.
    disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure->setAutoRaise(true);
    disclosure->setArrowType(description_.ignoredExpanded ? Qt::DownArrow : Qt::RightArrow);
    setTextColor(*disclosure, ThemeColor::tdInk2, *this);
    connect(disclosure, &QToolButton::clicked, this,
            [this, expanded = description_.ignoredExpanded] { setShowIgnored(!expanded); });
    stack->addWidget(disclosure, 0, Qt::AlignLeading);
    if (description_.ignoredExpanded) {
        for (const IgnoredIssueRow& row : description_.ignoredRows) {
            stack->addWidget(makeIgnoredRow(row));
        }
    }
    return section;
}

QWidget* IssuesPage::makeIgnoredRow(const IgnoredIssueRow& row) {
    auto* content = new QHBoxLayout;
    QLabel* kind =
        plainLabel(row.groupTitle, QStringLiteral("ignored-issue-kind"), ThemeColor::tdMute, *this);
    kind->setFixedWidth(nameWidth);
    content->addWidget(kind, 0, Qt::AlignVCenter);
    content->addWidget(plainLabel(row.name, QStringLiteral("ignored-issue-name"), std::nullopt, *this), 0,
                       Qt::AlignVCenter);
    content->addStretch();
    // The click leaves the row in place. It disappears once the model reports a changed ignored
    // list and the page rebuilds.
    QPushButton* stop = button(texts::text("Stop ignoring"), QStringLiteral("issue-stop-ignoring"));
    connect(stop, &QPushButton::clicked, this,
            [this, issue = row.issue] { startDetached(model_.stopIgnoring(issue)); });
    content->addWidget(stop, 0, Qt::AlignVCenter);
    return hairlineRow(QStringLiteral("ignored-issue-row"), content, 6);
}

void IssuesPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The rows carry colours of the appearance they were made in.
        built_ = false;
        scheduleRebuild();
    }
}

// Erase returns how many elements it removed: 1 means the group was open and is now closed, 0
// means it was closed and has to be inserted.
void IssuesPage::toggleGroup(IssueKind kind) {
    if (!state_.open.erase(kind)) {
        state_.open.insert(kind);
    }
    scheduleRebuild();
}

// The rebuild must stay deferred here and in toggleGroup: both run inside the clicked signal of a
// button that the rebuild replaces, and an immediate one could delete the sender while it is still
// emitting.
void IssuesPage::setShowIgnored(bool show) {
    state_.showIgnored = show;
    scheduleRebuild();
}

} // namespace td
