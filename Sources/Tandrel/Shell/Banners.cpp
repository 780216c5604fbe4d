/*
 * Turns the library model's state into a column of row widgets. Model signals schedule a rebuild,
 * which collects the inputs, has describeBanners work out the rows, and replaces the widgets if
 * that description differs from the one shown. Buttons lead back through act() to the model, and
 * the resulting signals bring the next rebuild. The popup with the failed moves lives outside the
 * rows, so it survives their replacement and is updated separately.
 */
#include "Tandrel/Shell/Banners.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Shell/FailedMovesPopup.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Shell/SymbolIcon.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

constexpr int sidePadding = 20;

// The colour is looked up for the reference widget because the label has no parent yet when it is
// made. Without a colour the palette stays untouched and the label keeps the default text colour.
void setTextColor(QWidget& widget, std::optional<ThemeColor> color, const QWidget& reference) {
    if (!color) {
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, themeColor(*color, reference));
    widget.setPalette(palette);
}

QLabel* textLabel(const std::string& text, std::optional<ThemeColor> color, const QWidget& reference,
                  const QString& name = QStringLiteral("banner-text")) {
    auto* label = new QLabel(qText(text));
    label->setObjectName(name);
    // Texts can contain folder paths; as plain text, characters such as < or & are shown as they
    // are instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    setTextColor(*label, color, reference);
    return label;
}

QProgressBar* smallSpinner() {
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("banner-progress"));
    // An equal minimum and maximum of 0 makes the bar a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(40, 8);
    return progress;
}

/// A banner row: `content` padded 20 at the sides and `vertical` above and below, and when
/// separated a hairline in the bottom padding's last point.
QWidget* framed(const QString& name, QLayout* content, int vertical, bool separated) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The hairline takes the place of one point of padding, so separated rows keep their height:
    // with vertical 10 the bottom margin is 9 and the line fills the tenth point.
    content->setContentsMargins(sidePadding, vertical, sidePadding, separated ? vertical - 1 : vertical);
    outer->addLayout(content);
    if (separated) {
        outer->addWidget(new Hairline(false));
    }
    return row;
}

QString rowName(BannerRow::Kind kind) {
    switch (kind) {
    case BannerRow::Kind::moving:
        return QStringLiteral("banner-moving");
    case BannerRow::Kind::result:
        return QStringLiteral("banner-result");
    case BannerRow::Kind::rescan:
        return QStringLiteral("banner-rescan");
    case BannerRow::Kind::message:
        return QStringLiteral("banner-message");
    case BannerRow::Kind::helper:
        return QStringLiteral("banner-helper");
    }
    // Reached only for a value outside the enum. The switch has no default, so the compiler can
    // warn when a new kind is added without a name.
    return {};
}

QString buttonName(BannerAction action) {
    switch (action) {
    case BannerAction::showDetails:
        return QStringLiteral("banner-show-details");
    case BannerAction::retryFailed:
        return QStringLiteral("banner-try-again");
    case BannerAction::dismissResult:
        return QStringLiteral("banner-close");
    case BannerAction::installHelper:
        return QStringLiteral("banner-allow-helper");
    case BannerAction::openApprovalSettings:
        return QStringLiteral("banner-open-login-items");
    }
    return {};
}

} // namespace

Banners::Banners(LibraryModel& model, std::string executablePath, ReasonText reasonText, QWidget* parent)
    : QWidget(parent), model_(model), executablePath_(std::move(executablePath)),
      reasonText_(std::move(reasonText)) {
    setObjectName(QStringLiteral("banners"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    details_ = new FailedMovesPopup(this);
    // The popup can be closed without a button here, so the flag follows its signal; otherwise
    // isShowingDetails() would stay true.
    connect(details_, &FailedMovesPopup::closed, this, [this] { showDetails_ = false; });

    connect(&model_, &LibraryModel::isRunningChanged, this, &Banners::scheduleRebuild);
    connect(&model_, &LibraryModel::lastResultChanged, this, &Banners::scheduleRebuild);
    connect(&model_, &LibraryModel::isScanningChanged, this, &Banners::scheduleRebuild);
    connect(&model_, &LibraryModel::inventoryChanged, this, &Banners::scheduleRebuild);
    connect(&model_, &LibraryModel::helperStatusChanged, this, &Banners::scheduleRebuild);
    rebuild();
}

void Banners::setRootParentsWritable(std::vector<bool> writable) {
    rootParentsWritable_ = std::move(writable);
    scheduleRebuild();
}

// The inventory is passed as a bare pointer into the model's own object. The result is meant for
// immediate use, as in rebuild(), and must not be kept, since the model may replace its inventory.
BannerInputs Banners::inputs() const {
    return BannerInputs{
        .isRunning = model_.isRunning(),
        .lastResult = model_.lastResult(),
        .isScanning = model_.isScanning(),
        .inventory = model_.inventory().get(),
        .hasInstaller = model_.environment().installer != nullptr,
        .helperStatus = model_.helperStatus(),
        .executablePath = executablePath_,
        .rootParentsWritable = rootParentsWritable_,
    };
}

// Model changes go through here and not straight to rebuild(): a button's click may cause them,
// and an immediate rebuild would delete that button while its signal is still being delivered.
void Banners::scheduleRebuild() {
    rebuildLater_.schedule();
}

void Banners::rebuild() {
    std::vector<BannerRow> rows = describeBanners(inputs(), reasonText_);
    // An equal description keeps the existing widgets, so focus and a pressed button are not lost.
    // On the first call rows_ is null and the container is built even if there are no rows.
    if (rows_ && rows == description_) {
        return;
    }
    description_ = std::move(rows);

    // Holds the old rows until the function returns, on either path, and then deletes them, which
    // also takes them out of the column.
    const std::unique_ptr<QWidget> previous(rows_);
    rows_ = new QWidget(this);
    auto* layout = new QVBoxLayout(rows_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Points into description_, which stays unchanged until the next rebuild, so the pointer is
    // good for the rest of this function.
    const BannerRow* failedResult = nullptr;
    for (const BannerRow& row : description_) {
        layout->addWidget(makeRow(row));
        if (row.kind == BannerRow::Kind::result && !row.failures.empty()) {
            failedResult = &row;
        }
    }
    column_->addWidget(rows_);

    if (!showDetails_) {
        return;
    }
    // An open popup follows the rows. New failures replace its lines; if no failed result is left,
    // for example because the moving row has taken its place, it is hidden.
    if (failedResult) {
        details_->setLines(failedResult->failures);
    } else {
        details_->hide();
    }
}

QWidget* Banners::makeRow(const BannerRow& row) {
    switch (row.kind) {
    case BannerRow::Kind::moving:
    case BannerRow::Kind::rescan:
        return makeActivityRow(row);
    case BannerRow::Kind::result:
        return makeResultRow(row);
    case BannerRow::Kind::message:
        return makeMessageRow(row);
    case BannerRow::Kind::helper:
        return makeHelperRow(row);
    }
    return nullptr;
}

QWidget* Banners::makeActivityRow(const BannerRow& row) {
    auto* content = new QHBoxLayout;
    content->setSpacing(10);
    content->addWidget(smallSpinner(), 0, Qt::AlignVCenter);
    content->addWidget(textLabel(row.text, row.color, *this), 0, Qt::AlignVCenter);
    content->addStretch();
    const bool moving = row.kind == BannerRow::Kind::moving;
    // The moving row gets 10 points above and below with a hairline, the rescan row 6 points and
    // no line.
    return framed(rowName(row.kind), content, moving ? 10 : 6, moving);
}

QWidget* Banners::makeResultRow(const BannerRow& row) {
    auto* content = new QHBoxLayout;
    content->setSpacing(12);
    content->addWidget(textLabel(row.text, row.color, *this), 0, Qt::AlignVCenter);
    for (const BannerButton& button : row.buttons) {
        // A button with a symbol is the close button, and the stretch before it pushes it to the
        // far edge. A failed result reads: text, Show details, Try again, gap, close.
        if (!button.symbol.empty()) {
            content->addStretch();
        }
        content->addWidget(makeButton(button, row), 0, Qt::AlignVCenter);
    }
    return framed(rowName(row.kind), content, 10, true);
}

QWidget* Banners::makeMessageRow(const BannerRow& row) {
    auto* content = new QHBoxLayout;
    QLabel* label = textLabel(row.text, row.color, *this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The stretch factor gives the label the full row width, so a long path wraps late.
    content->addWidget(label, 1);
    return framed(rowName(row.kind), content, 10, true);
}

QWidget* Banners::makeHelperRow(const BannerRow& row) {
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = textLabel(row.text, row.color, *this, QStringLiteral("banner-title"));
    QFont font = title->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    texts->addWidget(title);
    QLabel* explanation =
        textLabel(row.explanation, ThemeColor::tdInk2, *this, QStringLiteral("banner-explanation"));
    explanation->setWordWrap(true);
    texts->addWidget(explanation);

    auto* content = new QHBoxLayout;
    content->setSpacing(12);
    content->setAlignment(Qt::AlignTop);
    content->addLayout(texts, 1);
    for (const BannerButton& button : row.buttons) {
        // Aligned to the top so the button stays level with the title when the explanation wraps
        // onto more lines.
        content->addWidget(makeButton(button, row), 0, Qt::AlignTop);
    }
    return framed(rowName(row.kind), content, 10, true);
}

QPushButton* Banners::makeButton(const BannerButton& button, const BannerRow& row) {
    auto* widget = new QPushButton(qText(button.text));
    widget->setObjectName(buttonName(button.action));
    if (!button.symbol.empty()) {
        widget->setIcon(symbolIcon(button.symbol, *style()));
        widget->setFlat(true);
    }
    if (!button.toolTip.empty()) {
        widget->setToolTip(qText(button.toolTip));
        // A button that shows only a symbol has no text for a screen reader, so its tooltip serves
        // as the name.
        widget->setAccessibleName(qText(button.toolTip));
    }
    // The row is copied into the handler, because the one passed in belongs to description_ and
    // goes away with the next rebuild. The bare widget pointer is fine, since the button is itself
    // the sender.
    connect(widget, &QPushButton::clicked, this,
            [this, action = button.action, row, widget] { act(action, row, *widget); });
    return widget;
}

void Banners::act(BannerAction action, const BannerRow& row, const QWidget& button) {
    switch (action) {
    case BannerAction::showDetails:
        showDetails(row, button);
        return;
    case BannerAction::retryFailed:
        startDetached(model_.retryFailed(row.batchID));
        return;
    case BannerAction::dismissResult:
        model_.dismissResult();
        return;
    case BannerAction::installHelper:
        startDetached(model_.installHelper());
        return;
    case BannerAction::openApprovalSettings:
        // The button was made from an earlier state, so the installer is fetched again and checked
        // before use.
        if (const auto& installer = model_.environment().installer) {
            installer->openApprovalSettings();
        }
        return;
    }
}

void Banners::showDetails(const BannerRow& row, const QWidget& anchor) {
    // From here on rebuild() keeps the popup's lines current, until the popup's closed signal
    // clears the flag.
    showDetails_ = true;
    details_->setLines(row.failures);
    details_->popUp(anchor);
}

} // namespace td
