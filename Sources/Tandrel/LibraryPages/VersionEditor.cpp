/*
 * Builds a fixed-size sheet with a field, a hint and two buttons, and runs the caller's save
 * action as a coroutine. Save and Return both end in commit(), which waits for the answer and then
 * either accepts the dialog or sets the flag that applyColours() turns into the hint's colour.
 */
#include "Tandrel/LibraryPages/VersionEditor.hpp"

#include "TDApp/Updates/UpdateRows.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace td {
namespace {

constexpr int padding = 20;
constexpr int spacing = 12;
constexpr int headingPixels = 13;
constexpr int hintPixels = 12;

QFont fontOfPixels(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

} // namespace

std::string VersionEditor::initialText(const ProductUpdate& update) {
    return update.latest && !update.latest->source ? update.latest->rawVersion : std::string();
}

VersionEditor::VersionEditor(const ProductUpdate& update, SaveAction save, QWidget* parent)
    : QDialog(parent), save_(std::move(save)) {
    setObjectName(QStringLiteral("version-editor"));
    setWindowModality(Qt::WindowModal);
    // A sheet follows its window's palette, and so its appearance.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedWidth(sheetWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* heading = new QLabel(qText(texts::text("Set the latest version of %@", {update.name})), this);
    heading->setObjectName(QStringLiteral("version-editor-heading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont headingFont = fontOfPixels(heading->font(), headingPixels);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    column->addWidget(heading);

    field_ = new QLineEdit(qText(initialText(update)), this);
    field_->setObjectName(QStringLiteral("version-editor-field"));
    field_->setPlaceholderText(qText(texts::text("Version")));
    column->addWidget(field_);

    hint_ =
        new QLabel(qText(texts::text(
                       "Use numbers and dots, like 3.03. Leave empty to use the version found by the app.")),
                   this);
    hint_->setObjectName(QStringLiteral("version-editor-hint"));
    hint_->setTextFormat(Qt::PlainText);
    hint_->setWordWrap(true);
    hint_->setFont(fontOfPixels(hint_->font(), hintPixels));
    column->addWidget(hint_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(qText(texts::text("Cancel")), this);
    cancel->setObjectName(QStringLiteral("version-editor-cancel"));
    // Push buttons in a dialog are auto-default unless told otherwise; a focused Cancel would then
    // take Return away from Save.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    saveButton_ = new QPushButton(qText(texts::text("Save")), this);
    saveButton_->setObjectName(QStringLiteral("version-editor-save"));
    // Return anywhere in the sheet, the field included, presses the default button: one path.
    saveButton_->setDefault(true);
    // A click handler cannot await, so the task is handed to startDetached.
    connect(saveButton_, &QPushButton::clicked, this, [this] { startDetached(commit()); });
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);

    applyColours();
    column->activate();
    // Wrapping labels make the height depend on the width, so it is measured at the sheet's fixed
    // width; a longer heading gives a taller sheet.
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(sheetWidth)
                                               : column->totalSizeHint().height());
}

QCoro::Task<> VersionEditor::commit() {
    if (committing_) {
        co_return;
    }
    // Set before the first suspension, so that a second press arriving during the save returns at
    // the check above.
    committing_ = true;
    // Becomes null when the dialog is destroyed, which can happen while the save is suspended.
    const QPointer<VersionEditor> self(this);
    // The action's copy lives in this frame, so a sheet closed meanwhile leaves it intact.
    const SaveAction save = save_;
    // The text is read once, here; typing during the save does not change what is being saved.
    const bool accepted = co_await save(field_->text().toStdString());
    // Until this check has passed, no member may be touched after the await, since `this` may be
    // gone.
    if (!self) {
        co_return;
    }
    // Cleared for both answers, so that a refused text can be corrected and saved again.
    committing_ = false;
    if (accepted) {
        accept();
        co_return;
    }
    // Nothing sets this back, so the hint keeps its error colour through later attempts.
    invalid_ = true;
    applyColours();
}

void VersionEditor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The hint carries a text colour of its own, which would stay as it was when the theme
        // changes. Only the hint's palette is written, not the dialog's, so this does not call
        // itself again.
        applyColours();
    }
}

void VersionEditor::applyColours() {
    QPalette palette = hint_->palette();
    palette.setColor(QPalette::WindowText,
                     themeColor(invalid_ ? ThemeColor::tdBad : ThemeColor::tdMute, *this));
    hint_->setPalette(palette);
}

} // namespace td
