/*
 * Builds the helper tab's widgets once and afterwards only rewrites them from freshly computed
 * content. Model signals go through a coalesced refresh, while a finished self test refreshes
 * directly. Clicks and show events start model operations without waiting for them; the tab hears
 * of changes through the model's signals or, for the test, through `setTestOutput`. The
 * constructor must create the labels and buttons before its first refresh, which dereferences
 * them.
 */
#include "Tandrel/Settings/HelperSettingsTab.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Settings/SettingsForm.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/ThemeFonts.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>
#include <utility>

namespace td {
namespace {

/// Starts a model operation and lets it run on; the model outlives it or ends it.
void start(QCoro::Task<> task) {
    (void)task;
}

/// Runs the self test and hands its report to the tab, when the tab is still there.
QCoro::Task<> selfTest(LibraryModel& model, QPointer<HelperSettingsTab> tab) {
    // The tab can be destroyed during the wait; the QPointer is null then and the report is
    // dropped. The model is a plain reference, so it has to live until the test is done.
    std::string report = co_await model.helperSelfTest();
    if (tab) {
        tab->setTestOutput(std::move(report));
    }
}

/// Diagnostic output: monospaced, selectable, hidden until there is some.
QLabel& addOutput(SettingsForm& form, QVBoxLayout& section, const char* name) {
    QLabel& label = form.addLabel(section, {}, name);
    label.setFont(monospacedFont(label));
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label.setHidden(true);
    return label;
}

// No value hides the label and clears its old text, so an error that is gone leaves no row behind.
// A value that is an empty string would still show the label.
void showText(QLabel& label, const std::optional<std::string>& text) {
    label.setText(text ? qText(*text) : QString());
    label.setVisible(text.has_value());
}

} // namespace

HelperSettingsTab::HelperSettingsTab(LibraryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("helper-settings"));
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = new SettingsForm(this);
    layout->addWidget(form_);

    QVBoxLayout& section = form_->addSection();
    QWidget* const box = section.parentWidget();
    auto* const statusRow = new QHBoxLayout;
    auto* const statusLabel = new QLabel(qText(texts::text("Status")), box);
    statusLabel->setObjectName(QStringLiteral("helper-status-label"));
    status_ = new QLabel(box);
    status_->setObjectName(QStringLiteral("helper-status"));
    // The status can be the daemon's own words, so any markup in them must appear as plain
    // characters.
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusRow->addWidget(statusLabel, 0, Qt::AlignTop);
    statusRow->addWidget(status_, 1);
    section.addLayout(statusRow);

    auto* const buttons = new QHBoxLayout;
    firstButton_ = new QPushButton(box);
    firstButton_->setObjectName(QStringLiteral("helper-first-button"));
    testButton_ = new QPushButton(qText(texts::text("Test helper")), box);
    testButton_->setObjectName(QStringLiteral("helper-test-button"));
    buttons->addWidget(firstButton_, 0, Qt::AlignVCenter);
    buttons->addWidget(testButton_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    section.addLayout(buttons);

    error_ = &addOutput(*form_, section, "helper-error");
    form_->tint(*error_, QPalette::WindowText, ThemeColor::tdBad);
    output_ = &addOutput(*form_, section, "helper-output");
    note_ = &form_->addNote(section, {}, "helper-version-note");

    connect(firstButton_, &QPushButton::clicked, this, &HelperSettingsTab::pressFirstButton);
    connect(testButton_, &QPushButton::clicked, this, &HelperSettingsTab::runTest);
    const auto schedule = [this] { refreshLater_.schedule(); };
    connect(&model_, &LibraryModel::helperStatusChanged, this, schedule);
    connect(&model_, &LibraryModel::helperErrorChanged, this, schedule);
    // Called directly rather than scheduled, so `content_` and the labels are filled before the
    // tab is first shown or clicked.
    refresh();
}

void HelperSettingsTab::setTestOutput(std::string output) {
    // `refresh` reads the stored output, so it has to be stored first. Keeping it in the tab also
    // lets the report survive later refreshes caused by the model.
    testOutput_ = std::move(output);
    refresh();
}

void HelperSettingsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The status already on screen stays until the model signals a change.
    start(model_.refreshHelperStatus());
}

void HelperSettingsTab::refresh() {
    // The values are matched to the fields of `HelperSettingsInputs` by position, so their order
    // must follow the struct.
    content_ = describeHelperSettings(
        {!model_.isSandbox(), model_.helperStatus(), model_.helperError(), testOutput_});
    status_->setText(qText(content_.status));
    firstButton_->setText(qText(content_.firstButton));
    testButton_->setEnabled(content_.testEnabled);
    showText(*error_, content_.error);
    showText(*output_, content_.output);
    note_->setText(qText(content_.versionNote));
}

void HelperSettingsTab::pressFirstButton() {
    // The action comes from the last refresh, not from the model's present status, so a click does
    // what the button's label said even while a newer refresh is still pending.
    switch (content_.firstAction) {
    case HelperButtonAction::openLoginItems:
        // The installer can be null; the click then does nothing.
        if (const auto& installer = model_.environment().installer) {
            installer->openApprovalSettings();
        }
        break;
    case HelperButtonAction::install:
        start(model_.installHelper());
        break;
    }
}

void HelperSettingsTab::runTest() {
    start(selfTest(model_, this));
}

} // namespace td
