/*
 * Draws the change history from a description computed out of the library model, the search query
 * and the clock. Model signals, a new query and a palette change only schedule a rebuild; the
 * rebuild computes a new description and replaces widgets when it differs from the one on show or
 * when nothing valid is drawn yet. It then shows either the empty panel or the scrolling list, and
 * hides or deletes the other. Row buttons start model operations detached and don't touch the rows
 * themselves, which change when the model reports a change.
 */
#include "Tandrel/LibraryPages/HistoryPage.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "Tandrel/LibraryPages/PageWidgets.hpp"
#include "Tandrel/LibraryPages/TwoToneLine.hpp"
#include "Tandrel/Relief/ReliefPanel.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/PageScroll.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace td {

using namespace pageWidgets;

namespace {

constexpr double emptySeed = 1.1;
// One width for the time column of the change rows and the first scan row, so their texts start at
// the same x position.
constexpr int timeWidth = 120;

QVBoxLayout* textStack() {
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    return stack;
}

// The fixed policy holds the button at its size hint, so a layout with room to spare doesn't
// stretch it. The button has no parent yet; the caller must put it into a layout or panel that
// takes it over.
QPushButton* button(const std::string& text, const QString& name) {
    auto* widget = new QPushButton(qText(text));
    widget->setObjectName(name);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return widget;
}

} // namespace

HistoryPage::HistoryPage(LibraryModel& model, std::function<void()> showPlugins, QWidget* parent, Clock now,
                         Calendar calendar)
    : QWidget(parent), model_(model), showPlugins_(std::move(showPlugins)), now_(std::move(now)),
      calendar_(std::move(calendar)), home_(userAccount::homeFolder()) {
    setObjectName(QStringLiteral("page-history"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    scroll_ = new PageScroll(this);
    // With the bar shown at all times, the column's width doesn't jump when a search shortens the
    // list until it fits the page.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout_->addWidget(scroll_);

    connect(&model_, &LibraryModel::historyChanged, this, &HistoryPage::scheduleRebuild);
    connect(&model_, &LibraryModel::firstScanChanged, this, &HistoryPage::scheduleRebuild);
    // Called directly and not scheduled, so the page has its content before the event loop runs.
    // It has to come last, since it uses the layout and the scroll area made above.
    rebuild();
}

HistoryPage::Clock HistoryPage::systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

void HistoryPage::setQuery(const SearchQuery& query) {
    // Setting the same query again costs nothing, not even a scheduled rebuild.
    if (query == query_) {
        return;
    }
    query_ = query;
    scheduleRebuild();
}

void HistoryPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The rows carry colours of the appearance they were made in.
        built_ = false;
        scheduleRebuild();
    }
}

HistoryInputs HistoryPage::inputs() const {
    return HistoryInputs{.history = model_.history(), .firstScan = model_.firstScan(), .home = home_};
}

void HistoryPage::rebuild() {
    // The clock is read once per rebuild, so the rows agree on which day is today.
    HistoryPageDescription description = describeHistoryPage(inputs(), query_, now_(), calendar_);
    // An equal description means the widgets on show are still right, and keeping them also keeps
    // the scroll position. The flag is false before the first build and after a palette change,
    // when the page must be drawn even though the texts are the same.
    if (built_ && description == description_) {
        return;
    }
    built_ = true;
    // Stored before the widgets are made, because showEmptyPanel and showList read the member and
    // take no argument.
    description_ = std::move(description);
    if (description_.isEmptyPanel) {
        showEmptyPanel();
    } else {
        showList();
    }
}

void HistoryPage::showEmptyPanel() {
    // Takes over the panel of an earlier build, or null, and deletes it when the function returns.
    // Deleting a widget also removes it from its layout, so the old panel is gone once the new one
    // is in place.
    const std::unique_ptr<QWidget> previous(emptyPanel_);
    auto* panel = new ReliefPanel(emptySeed, this);
    emptyPanel_ = panel;
    panel->addContent(new SectionTitle(qText(texts::text("History"))));
    QLabel* text = plainLabel(texts::text("No changes yet. Files you move show up here."),
                              QStringLiteral("history-empty-text"), ThemeColor::tdInk2, *this);
    text->setWordWrap(true);
    panel->addContent(text);
    if (!description_.firstScanLine.empty()) {
        panel->addContent(plainLabel(description_.firstScanLine, QStringLiteral("history-first-scan"),
                                     ThemeColor::tdMute, *this, systemFont(12)));
    }
    QPushButton* show = button(texts::text("Show all plugins"), QStringLiteral("history-show-plugins"));
    connect(show, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a page made without this callback simply does
        // nothing on the click.
        if (showPlugins_) {
            showPlugins_();
        }
    });
    panel->addContent(show);
    // The scroll area is hidden and kept, not deleted: showList fills the same one again when
    // there are changes to list.
    scroll_->hide();
    layout_->addWidget(panel);
}

void HistoryPage::showList() {
    // The pointer must go back to null after the delete, or the next showEmptyPanel would delete
    // the same panel again.
    if (emptyPanel_ != nullptr) {
        delete emptyPanel_;
        emptyPanel_ = nullptr;
    }
    scroll_->show();
    QVBoxLayout& column = scroll_->freshColumn();
    column.addWidget(new SectionTitle(qText(texts::text("History"))));
    column.addSpacing(14);
    QLabel* intro = plainLabel(
        texts::text("Every change, grouped the way you made it. Undo puts files back where they were."),
        QStringLiteral("history-intro"), ThemeColor::tdInk2, *this);
    intro->setWordWrap(true);
    column.addWidget(intro);
    column.addSpacing(18);
    for (const HistoryRow& row : description_.rows) {
        column.addWidget(makeRow(row));
    }
    if (!description_.noResultsTitle.empty()) {
        column.addSpacing(16);
        column.addWidget(new NoSearchResults(qText(description_.noResultsTitle)));
        column.addSpacing(16);
    }
    // At most one of this row and the no-results notice appears: describeHistoryPage sets the
    // notice's title for a non-empty query and the first scan for an empty one.
    if (description_.firstScan) {
        column.addWidget(makeFirstScanRow(*description_.firstScan));
    }
    column.addWidget(new Hairline(false));
}

// The text lines get the stretch, so they take the width left over and buttons the caller adds
// afterwards end up at the right edge. The returned layout has no parent and must be handed to a
// row widget.
QHBoxLayout* HistoryPage::rowStart(const std::string& time, QLayout* lines) {
    auto* content = new QHBoxLayout;
    content->setSpacing(18);
    QLabel* when =
        plainLabel(time, QStringLiteral("history-time"), ThemeColor::tdMute, *this, systemFont(12));
    when->setFixedWidth(timeWidth);
    content->addWidget(when, 0, Qt::AlignTop);
    content->addLayout(lines, 1);
    return content;
}

QWidget* HistoryPage::makeRow(const HistoryRow& row) {
    QVBoxLayout* lines = textStack();
    QLabel* title = plainLabel(row.title, QStringLiteral("history-title"), std::nullopt, *this,
                               systemFont(13, QFont::DemiBold));
    title->setWordWrap(true);
    lines->addWidget(title);
    // The failure text is passed apart from the detail so that it can have its own colour. Eliding
    // in the middle suits a path, whose beginning and file name both matter.
    auto* detail = new TwoToneLine(qText(row.detail), qText(row.failure), ThemeColor::tdBad, Qt::ElideMiddle);
    detail->setObjectName(QStringLiteral("history-detail"));
    detail->setFont(systemFont(12));
    lines->addWidget(detail);

    QHBoxLayout* content = rowStart(row.time, lines);
    if (row.canRetry) {
        QPushButton* retry = button(texts::text("Try again"), QStringLiteral("history-try-again"));
        // The handler holds a copy of the identifier. The row belongs to the stored description,
        // which the next rebuild replaces, so a reference to it could dangle by the time of the
        // click.
        connect(retry, &QPushButton::clicked, this,
                [this, id = row.entry.id] { startDetached(model_.retryFailed(id)); });
        content->addWidget(retry, 0, Qt::AlignTop);
    }
    // An empty label means the entry can't be undone. The "Undone" mark takes the button's place,
    // so a row has one or the other or neither, but a retry button can stand beside them.
    if (!row.undoButton.empty()) {
        QPushButton* undo = button(row.undoButton, QStringLiteral("history-undo"));
        // Copies the whole entry for the same reason, since preparing the undo takes the entry and
        // not just its identifier.
        connect(undo, &QPushButton::clicked, this,
                [this, entry = row.entry] { startDetached(model_.prepareUndo(entry)); });
        content->addWidget(undo, 0, Qt::AlignTop);
    } else if (row.undone) {
        content->addWidget(plainLabel(texts::text("Undone"), QStringLiteral("history-undone"),
                                      ThemeColor::tdMute, *this, systemFont(12)),
                           0, Qt::AlignTop);
    }
    return hairlineRow(QStringLiteral("history-row"), content, 12);
}

QWidget* HistoryPage::makeFirstScanRow(const HistoryFirstScanRow& row) {
    QVBoxLayout* lines = textStack();
    lines->addWidget(plainLabel(texts::text("First scan"), QStringLiteral("history-title"), std::nullopt,
                                *this, systemFont(13, QFont::DemiBold)));
    lines->addWidget(
        plainLabel(row.counts, QStringLiteral("history-detail"), ThemeColor::tdInk2, *this, systemFont(12)));
    return hairlineRow(QStringLiteral("history-first-scan-row"), rowStart(row.time, lines), 12);
}

} // namespace td
