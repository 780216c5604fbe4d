/*
 * Builds a fixed-size dialog around a web view and redraws it from a shared loading state. The
 * coordinator is given that state to drive, the retry and toggle buttons write to it as well, and
 * its `changed` signal schedules `refresh`, which turns the state into one description and applies
 * it to the header, the covers above the web view and the footer. The constructor makes the web
 * view and the clock first, then the coordinator that refers to both, then the widgets; loading
 * waits until the dialog is first shown.
 */
#include "Tandrel/UpdatesPages/ReleaseNotesSheet.hpp"

#include "Tandrel/Desktop/Workspace.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/ThemeFonts.hpp"
#include "Tandrel/UpdatesPages/NotesWebLoading.hpp"
#include "Tandrel/UpdatesPages/ReleaseNotesTextView.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace td {
namespace {

constexpr int horizontalPadding = 20;
constexpr int verticalPadding = 14;
constexpr int headerSpacing = 10;
constexpr int coverSpacing = 10;
constexpr int bodyPixels = 13;
constexpr QSize progressSize{48, 8};

// A literal picks this overload and goes through `texts::text`; a `std::string`, such as the
// title, cannot convert to `const char*` and so reaches `td::qText` directly. The qualified call
// is needed because the bare name would find this function first.
QString qText(const char* key) {
    return td::qText(texts::text(key));
}

QFont semibold(QFont font) {
    font = fontOfPixels(font, bodyPixels);
    font.setWeight(QFont::DemiBold);
    return font;
}

QLabel* plainLabel(const QString& text, const char* name, QWidget* parent) {
    auto* const label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // A label otherwise guesses whether its text is rich text; headings and hosts that look like
    // markup must appear letter for letter.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QProgressBar* busyIndicator(const char* name, QWidget* parent) {
    auto* const bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // A range from 0 to 0 makes Qt draw a busy indicator, as no amount of progress is known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(progressSize);
    return bar;
}

} // namespace

/// The sheet's waits on the event loop; they end with the sheet.
class ReleaseNotesSheet::Clock final : public NotesClock {
public:
    explicit Clock(QObject& context) : context_(context) {}
    void after(std::chrono::milliseconds delay, std::function<void()> action) override {
        // The sheet is the timer's context object, so Qt drops an action still pending when the
        // sheet is destroyed.
        QTimer::singleShot(delay, &context_, std::move(action));
    }

private:
    QObject& context_;
};

ReleaseNotesSheet::ReleaseNotesSheet(ReleaseNotesTarget target, Workspace& workspace, QWidget* parent)
    : QDialog(parent), workspace_(workspace), clock_(std::make_unique<Clock>(*this)) {
    setObjectName(QStringLiteral("release-notes-sheet"));
    setWindowModality(Qt::WindowModal);
    // A sheet follows its window's palette, and so its appearance.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedSize(sheetWidth, sheetHeight);
    setWindowTitle(qText(target.title));

    // The order matters: the coordinator keeps references to the view and the clock, and the view
    // can report events only once the coordinator exists. `target` is moved from here on, so later
    // code reads it through `coordinator_->target()`.
    web_ = makeNotesWebView(this);
    coordinator_ =
        std::make_unique<ReleaseNotesCoordinator>(std::move(target), load_, *web_, *clock_, workspace_);
    web_->setEvents(coordinator_.get());

    auto* const column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(new Hairline(false, this));
    column->addWidget(makeContent(), 1);
    column->addWidget(new Hairline(false, this));
    column->addWidget(makeFooter());

    // One step can announce several changes. A `retry` may alter the failure flag, the loading
    // flag and the phase in turn, and a direct `refresh` after the first would describe a
    // half-changed state: not failed, but still in the old phase.
    connect(&load_, &ReleaseNotesLoad::changed, this, [this] { refreshLater_.schedule(); });
    // The title, host and toggle are created without text, so they are filled once here, before
    // any change is announced.
    refresh();
}

// The web view is a child widget, deleted by the base class after the members, so it outlives
// `coordinator_` and must let go of it first.
ReleaseNotesSheet::~ReleaseNotesSheet() {
    // The web view reports nothing more once the coordinator goes.
    web_->setEvents(nullptr);
}

QWidget* ReleaseNotesSheet::makeHeader() {
    auto* const header = new QWidget(this);
    header->setObjectName(QStringLiteral("notes-header"));
    auto* const row = new QHBoxLayout(header);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(headerSpacing);
    title_ = plainLabel({}, "notes-title", header);
    title_->setFont(semibold(title_->font()));
    host_ = plainLabel({}, "notes-host", header);
    tints_.add(*host_, QPalette::WindowText, ThemeColor::tdMute, *this);
    progress_ = busyIndicator("notes-progress", header);
    row->addWidget(title_, 0, Qt::AlignBaseline);
    row->addWidget(host_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addWidget(progress_, 0, Qt::AlignVCenter);
    return header;
}

// Makes a hidden-or-shown layer whose layout begins with a stretch. The caller adds its widgets
// and then a second stretch, which together centre them vertically.
QWidget* ReleaseNotesSheet::makeCover(const char* name) {
    auto* const cover = new QWidget(this);
    cover->setObjectName(QString::fromLatin1(name));
    // The window's background, so the web view below does not show through.
    cover->setAutoFillBackground(true);
    cover->setBackgroundRole(QPalette::Window);
    auto* const stack = new QVBoxLayout(cover);
    stack->setSpacing(coverSpacing);
    stack->addStretch(1);
    return cover;
}

QWidget* ReleaseNotesSheet::makeContent() {
    auto* const content = new QWidget(this);
    content->setObjectName(QStringLiteral("notes-content"));
    auto* const layers = new QStackedLayout(content);
    // All layers stay laid out at once over the same area, so the page keeps loading beneath a
    // cover; `refresh` decides which are visible and which is on top.
    layers->setStackingMode(QStackedLayout::StackAll);
    layers->addWidget(web_);

    failureCover_ = makeCover("notes-failure");
    // The cast holds because `makeCover` installs a `QVBoxLayout` on each cover it makes.
    auto* const failure = static_cast<QVBoxLayout*>(failureCover_->layout());
    auto* const failureTitle =
        plainLabel(qText("Unable to load the release notes."), "notes-failure-title", failureCover_);
    failureTitle->setFont(semibold(failureTitle->font()));
    auto* const failureText =
        plainLabel(qText("Check the internet connection, or open the page in the browser."),
                   "notes-failure-text", failureCover_);
    tints_.add(*failureText, QPalette::WindowText, ThemeColor::tdInk2, *this);
    auto* const retry = new QPushButton(qText("Try again"), failureCover_);
    retry->setObjectName(QStringLiteral("notes-retry"));
    // In a dialog a focused auto-default button takes over the Return key. Turning this off here
    // and on the footer's other buttons leaves "Done" as the default.
    retry->setAutoDefault(false);
    connect(retry, &QPushButton::clicked, this, [this] { load_.retry(); });
    failure->addWidget(failureTitle, 0, Qt::AlignHCenter);
    failure->addWidget(failureText, 0, Qt::AlignHCenter);
    failure->addWidget(retry, 0, Qt::AlignHCenter);
    failure->addStretch(1);
    layers->addWidget(failureCover_);

    loadingCover_ = makeCover("notes-loading");
    auto* const loading = static_cast<QVBoxLayout*>(loadingCover_->layout());
    auto* const loadingText =
        plainLabel(qText("Loading release notes…"), "notes-loading-text", loadingCover_);
    tints_.add(*loadingText, QPalette::WindowText, ThemeColor::tdInk2, *this);
    loading->addWidget(busyIndicator("notes-loading-progress", loadingCover_), 0, Qt::AlignHCenter);
    loading->addWidget(loadingText, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    layers->addWidget(loadingCover_);

    text_ = new ReleaseNotesTextView(content);
    layers->addWidget(text_);
    return content;
}

QWidget* ReleaseNotesSheet::makeFooter() {
    auto* const footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("notes-footer"));
    auto* const row = new QHBoxLayout(footer);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    auto* const browser = new QPushButton(qText("Open in Browser"), footer);
    browser->setObjectName(QStringLiteral("notes-open-in-browser"));
    browser->setAutoDefault(false);
    connect(browser, &QPushButton::clicked, this, &ReleaseNotesSheet::openInBrowser);
    toggle_ = new QPushButton(footer);
    toggle_->setObjectName(QStringLiteral("notes-toggle"));
    toggle_->setAutoDefault(false);
    // Only the preference changes here; the label and the visible layer follow from the refresh
    // that the change schedules. The excerpt stays in the phase, so switching back needs no new
    // load.
    connect(toggle_, &QPushButton::clicked, this, [this] { load_.setPagePreferred(!load_.pagePreferred()); });
    auto* const done = new QPushButton(qText("Done"), footer);
    done->setObjectName(QStringLiteral("notes-done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &ReleaseNotesSheet::accept);
    row->addWidget(browser);
    row->addWidget(toggle_);
    row->addStretch(1);
    row->addWidget(done);
    return footer;
}

// Applies the whole description each time, not just what changed, so it can run at any moment
// after the widgets are built.
void ReleaseNotesSheet::refresh() {
    content_ = describeReleaseNotesSheet(coordinator_->target(), ReleaseNotesLoadState::of(load_));
    title_->setText(qText(content_.title));
    host_->setText(qText(content_.host));
    progress_->setVisible(content_.showsProgress);
    failureCover_->setVisible(content_.layer == ReleaseNotesLayer::failure);
    loadingCover_->setVisible(content_.layer == ReleaseNotesLayer::loading);
    const auto& excerpt = load_.phase().excerpt();
    // Setting an excerpt rebuilds the document and scrolls to its start. Comparing first keeps the
    // reader's place and selection when an unrelated value, such as the loading flag, changed.
    if (excerpt && *excerpt != text_->excerpt()) {
        text_->setExcerpt(*excerpt);
    }
    text_->setVisible(content_.layer == ReleaseNotesLayer::text);
    for (QWidget* const layer : {failureCover_, loadingCover_, static_cast<QWidget*>(text_)}) {
        // `isVisibleTo` answers as if the sheet were shown; `isVisible` would be false for every
        // layer during the constructor's refresh. Raising puts the layer above the web view, which
        // shares its area.
        if (layer->isVisibleTo(this)) {
            layer->raise();
        }
    }
    toggle_->setVisible(content_.toggleLabel.has_value());
    toggle_->setText(qText(content_.toggleLabel.value_or(std::string())));
}

void ReleaseNotesSheet::openInBrowser() {
    const URL& page = coordinator_->target().url;
    // Prefers the last page that finished loading, so the browser opens where the reader got to;
    // before any load has finished it falls back to the target's address. `fromEncoded` takes that
    // text as already percent-encoded.
    workspace_.open(load_.current().value_or(QUrl::fromEncoded(QByteArray::fromStdString(page.text()))));
}

void ReleaseNotesSheet::trustCertificate(QByteArray pem) {
    web_->trustCertificate(std::move(pem));
}

void ReleaseNotesSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again, but `begin` may run only once.
    // Starting here rather than in the constructor also leaves time to call `trustCertificate`.
    if (!begun_) {
        begun_ = true;
        coordinator_->begin();
    }
}

void ReleaseNotesSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A label with a colour of its own does not take that colour from the new palette, so the
    // tints are applied again.
    if (event->type() == QEvent::PaletteChange) {
        tints_.apply(*this);
    }
}

} // namespace td
