/*
 * Shows one pending operation as a window-modal sheet and ties its own end to that operation. The
 * constructor lays out the described content once, from top to bottom, then colours it, starts
 * listening to the model and fixes the height. Confirming only starts the model's work; the sheet
 * closes when `pendingChanged` shows that the model no longer holds the operation. Cancelling runs
 * through `reject` into `done`, which drops the operation if it is still the one shown. The model
 * must outlive the sheet.
 */
#include "Tandrel/LibraryPages/ConfirmSheet.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/LibraryPages/WarningRow.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Theme/ElidedLabel.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/PathFont.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcoro/qcorotask.h>

namespace td {
namespace {

constexpr int padding = 24;
constexpr int spacing = 14;
constexpr int titlePixels = 17;
constexpr int notePixels = 12;
constexpr int fileListMaxHeight = 120;

QFont fontOfPixels(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

// Wrapping makes the label's height depend on its width, which `fitHeight` has to take into
// account.
QLabel* wrappingLabel(const std::string& text, const char* name, QWidget* parent) {
    auto* const label = new QLabel(qText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // A QLabel otherwise guesses whether its text is rich text; names containing markup characters
    // must appear as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString formatName(PluginFormat format) {
    // The length is passed along, so the raw value needs no terminating null.
    return QString::fromLatin1(rawValue(format).data(), static_cast<qsizetype>(rawValue(format).size()));
}

} // namespace

// Keeps only the operation's id, not a reference to `pending`, so later checks do not depend on
// that object staying alive.
ConfirmSheet::ConfirmSheet(LibraryModel& model, const PendingOperation& pending, QWidget* parent)
    : QDialog(parent), model_(model), operationID_(pending.id) {
    setObjectName(QStringLiteral("confirm-sheet"));
    setWindowModality(Qt::WindowModal);
    // A sheet follows its window's palette, and so its appearance.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedWidth(sheetWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);

    // The content is read this once; later model changes can close the sheet but do not rewrite
    // its text. The order of the calls below is the order on screen.
    const ConfirmSheetContent content = describeConfirmSheet(pending.summary);
    setWindowTitle(qText(content.title));
    addTitle(content);
    addText(content.message, "confirm-message");
    if (!content.destinations.empty()) {
        addDestinations(content.destinations);
    }
    if (content.dataFileNote) {
        addText(*content.dataFileNote, "confirm-data-note");
    }
    if (content.filterNote) {
        addText(*content.filterNote, "confirm-filter-note");
    }
    if (content.skippedNote) {
        addText(*content.skippedNote, "confirm-skipped-note");
    }
    if (content.fileListLabel) {
        addFileList(*content.fileListLabel, content.fileText);
    }
    if (content.dawWarning) {
        addWarning(*content.dawWarning, "confirm-daw-warning");
    }
    if (content.helperWarning) {
        addWarning(*content.helperWarning, "confirm-helper-warning");
    }
    addButtons(content);
    // The `add…` methods only record their tints, so this has to come after all of them.
    applyTints();
    connect(&model_, &LibraryModel::pendingChanged, this, &ConfirmSheet::followModel);
    // Comes last because the height depends on every row and font set above.
    fitHeight();
}

void ConfirmSheet::addTitle(const ConfirmSheetContent& content) {
    auto* const title = wrappingLabel(content.title, "confirm-title", this);
    QFont font = fontOfPixels(title->font(), titlePixels);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column_->addWidget(title);
}

void ConfirmSheet::addText(const ColoredText& text, const char* name) {
    auto* const label = wrappingLabel(text.text, name, this);
    // The muted colour also stands for a note and selects the smaller font; other colours keep the
    // label's own size.
    if (text.color == ThemeColor::tdMute) {
        label->setFont(fontOfPixels(label->font(), notePixels));
    }
    tint(*label, QPalette::WindowText, text.color);
    column_->addWidget(label);
}

void ConfirmSheet::addDestinations(const std::vector<ConfirmDestinationRow>& rows) {
    auto* const list = new QWidget(this);
    list->setObjectName(QStringLiteral("confirm-destinations"));
    auto* const stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (const auto& row : rows) {
        const QString format = formatName(row.format);
        // A line above each row plus one after the last: two rows give three lines.
        stack->addWidget(new Hairline(false, list));
        auto* const line = new QWidget(list);
        line->setObjectName(QStringLiteral("confirm-destination-") + format);
        auto* const layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 7, 0, 7);
        layout->setSpacing(8);
        auto* const files = new QLabel(qText(row.files), line);
        files->setTextFormat(Qt::PlainText);
        files->setObjectName(QStringLiteral("confirm-destination-files"));
        auto* const folder = new ElidedLabel(qText(row.folder), line);
        folder->setObjectName(QStringLiteral("confirm-destination-folder"));
        // Set before the margin below is worked out, since that reads this font's ascent. With
        // ascents of 13 and 10 the folder starts 3 pixels lower; a taller folder font gives 0
        // rather than a negative margin.
        folder->setFont(pathFont(*this));
        // Both texts sit on one baseline: the smaller one starts lower by the difference of ascents.
        folder->setContentsMargins(
            0, std::max(0, files->fontMetrics().ascent() - folder->fontMetrics().ascent()), 0, 0);
        tint(*folder, QPalette::WindowText, ThemeColor::tdInk2);
        layout->addWidget(files, 0, Qt::AlignTop);
        layout->addStretch(1);
        layout->addWidget(folder, 0, Qt::AlignTop);
        stack->addWidget(line);
    }
    stack->addWidget(new Hairline(false, list));
    column_->addWidget(list);
}

// The toggle and the file box are created only here, so both members are unset on a sheet without
// a file list; `showFiles` is reached only through this toggle.
void ConfirmSheet::addFileList(const std::string& label, const std::string& text) {
    filesToggle_ = new QToolButton(this);
    filesToggle_->setObjectName(QStringLiteral("confirm-files-toggle"));
    filesToggle_->setText(qText(label));
    filesToggle_->setAutoRaise(true);
    filesToggle_->setCheckable(true);
    filesToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filesToggle_->setArrowType(Qt::RightArrow);
    column_->addWidget(filesToggle_);

    files_ = new QTextEdit(this);
    files_->setObjectName(QStringLiteral("confirm-files"));
    files_->setFont(pathFont(*this));
    files_->setPlainText(qText(text));
    files_->setReadOnly(true);
    files_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    files_->setLineWrapMode(QTextEdit::NoWrap);
    files_->setAlignment(Qt::AlignLeft);
    tint(*files_, QPalette::Text, ThemeColor::tdInk2);
    // Unwrapped lines: the document's height does not depend on the width.
    const int contentHeight = static_cast<int>(std::ceil(files_->document()->size().height()));
    // The frame takes room above and below the text: a document 60.2 high with a frame of 1 gives
    // 61 + 2 = 63. Longer lists stop at the maximum and scroll.
    files_->setFixedHeight(std::min(fileListMaxHeight, contentHeight + 2 * files_->frameWidth()));
    // Hidden from the start, matching the unchecked toggle, so the first `fitHeight` reserves no
    // room for it.
    files_->setHidden(true);
    column_->addWidget(files_);
    connect(filesToggle_, &QToolButton::toggled, this, &ConfirmSheet::showFiles);
}

void ConfirmSheet::addWarning(const ConfirmWarning& warning, const char* name) {
    const std::optional<QString> action =
        warning.actionTitle ? std::optional(qText(*warning.actionTitle)) : std::nullopt;
    auto* const row = new WarningRow(qText(warning.text), action, this);
    row->setObjectName(QString::fromLatin1(name));
    tint(row->label(), QPalette::WindowText, ThemeColor::tdWarn);
    // The row may have no button, so the pointer is checked before use.
    if (QPushButton* const button = row->button()) {
        button->setObjectName(QStringLiteral("confirm-allow-button"));
        tint(*button, QPalette::ButtonText, ThemeColor::tdWarn);
        connect(button, &QPushButton::clicked, this, [this] { startDetached(model_.installHelper()); });
    }
    column_->addWidget(row);
}

void ConfirmSheet::addButtons(const ConfirmSheetContent& content) {
    auto* const row = new QHBoxLayout;
    row->setContentsMargins(0, 6, 0, 0);
    row->addStretch(1);
    auto* const cancel = new QPushButton(qText(content.cancelLabel), this);
    cancel->setObjectName(QStringLiteral("confirm-cancel-button"));
    // Push buttons in a dialog are auto-default, so a focused Cancel would take the Return key;
    // this leaves Return to the default confirm button.
    cancel->setAutoDefault(false);
    // `reject` calls the virtual `done` with `Rejected`, the same way the Escape key takes.
    connect(cancel, &QPushButton::clicked, this, &ConfirmSheet::reject);
    row->addWidget(cancel);
    auto* const confirm = new QPushButton(qText(content.confirmLabel), this);
    confirm->setObjectName(QStringLiteral("confirm-button"));
    confirm->setDefault(true);
    confirm->setEnabled(content.confirmEnabled);
    // Does not close the sheet: `followModel` does so once the operation is no longer pending.
    // Until then the sheet stays up.
    connect(confirm, &QPushButton::clicked, this, [this] { startDetached(model_.confirmPending()); });
    row->addWidget(confirm);
    column_->addLayout(row);
}

// Keeps a plain pointer, so a tinted widget must live as long as the sheet; those passed here are
// its children. The role has to be the one the widget draws its text with, such as `Text` for the
// text box and `ButtonText` for a button.
void ConfirmSheet::tint(QWidget& widget, QPalette::ColorRole role, ThemeColor color) {
    tints_.push_back({&widget, role, color});
}

void ConfirmSheet::applyTints() {
    for (const Tint& tint : tints_) {
        // Starts from the widget's current palette so that only the one role changes.
        QPalette palette = tint.widget->palette();
        palette.setColor(tint.role, themeColor(tint.color, *this));
        tint.widget->setPalette(palette);
    }
}

void ConfirmSheet::showFiles(bool shown) {
    filesToggle_->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    // Visibility has to change before the height is fitted, because the layout leaves no room for
    // hidden widgets.
    files_->setVisible(shown);
    fitHeight();
}

void ConfirmSheet::fitHeight() {
    // Drops the cached sizes first; otherwise the height could still be that of the sheet before
    // the file list was shown or hidden.
    column_->invalidate();
    column_->activate();
    const int height = column_->hasHeightForWidth() ? column_->totalHeightForWidth(sheetWidth)
                                                    : column_->totalSizeHint().height();
    setFixedHeight(height);
}

// False both when nothing is pending and when another operation has taken this one's place.
bool ConfirmSheet::holdsOperation() const {
    const auto& pending = model_.pending();
    return pending && pending->id == operationID_;
}

void ConfirmSheet::followModel() {
    if (!holdsOperation()) {
        // Ends as `Accepted` so that `done` does not try to cancel: the operation has already left
        // the model.
        done(Accepted);
    }
}

void ConfirmSheet::done(int result) {
    // Lets the sheet end only once. A `pendingChanged` signal arriving while it closes or cancels
    // leads back here through `followModel`.
    if (ended_) {
        return;
    }
    ended_ = true;
    // Decided before `QDialog::done`, whose signals can run code that changes the model. The id
    // check protects a later operation: a sheet for operation 7, rejected while the model holds 8,
    // cancels nothing.
    const bool dropsOperation = result == Rejected && holdsOperation();
    QDialog::done(result);
    if (dropsOperation) {
        model_.cancelPending();
    }
}

void ConfirmSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The colours are set explicitly on the widgets, so they would keep the old appearance's
    // values without this. Setting a child's palette sends the event to that child, not to the
    // sheet, so this does not loop.
    if (event->type() == QEvent::PaletteChange) {
        applyTints();
    }
}

} // namespace td
