/*
 * Builds the controls once, then keeps them in step with the models. A change by the user is
 * written to the updater or the updates model, whose change signals schedule a refresh. The
 * refresh gathers the current values, has describeUpdatesSettings turn them into content, and puts
 * that content into the controls with their signals blocked. Values thus travel in one loop
 * through the models, which hold the settings; the controls merely mirror them.
 */
#include "Tandrel/Settings/UpdatesSettingsTab.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Settings/AppUpdater.hpp"
#include "Tandrel/Settings/SettingsForm.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>
#include <utility>

namespace td {
namespace {

// The td:: qualifier is needed: inside this namespace a plain qText would find this function first
// and hide the shared conversion.
QString qText(const char* key) {
    return td::qText(texts::text(key));
}

// The new toggle belongs to the widget that holds the section's layout, so the returned reference
// stays valid as long as that widget keeps it. The object name is read as Latin-1 and should stay
// plain ASCII.
QCheckBox& addToggle(QVBoxLayout& section, const char* key, const char* name) {
    auto* const toggle = new QCheckBox(qText(key), section.parentWidget());
    toggle->setObjectName(QString::fromLatin1(name));
    section.addWidget(toggle);
    return *toggle;
}

} // namespace

UpdatesSettingsTab::UpdatesSettingsTab(LibraryModel& model, AppUpdater& updater, Clock clock, QWidget* parent)
    : QWidget(parent), model_(model), updater_(updater), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("updates-settings"));
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = new SettingsForm(this);
    layout->addWidget(form_);

    QVBoxLayout& application = form_->addSection(qText("Tandrel"));
    automaticDownloads_ =
        &addToggle(application, "Download new versions automatically", "settings-auto-download");
    form_->addNote(application, qText("Installs the new version when you quit the app."),
                   "settings-auto-download-note");

    QVBoxLayout& plugins = form_->addSection(qText("Plugins"));
    auto* const pickerRow = new QHBoxLayout;
    auto* const pickerLabel = new QLabel(qText("Check for updates"), plugins.parentWidget());
    pickerLabel->setObjectName(QStringLiteral("settings-frequency-label"));
    frequency_ = new QComboBox(plugins.parentWidget());
    frequency_->setObjectName(QStringLiteral("settings-frequency"));
    // Items are added in the order of frequencyChoices, so a combo box index is also an index into
    // that table. The handler below and the refresh both depend on this.
    for (const FrequencyChoice& choice : frequencyChoices) {
        frequency_->addItem(qText(choice.label));
    }
    pickerLabel->setBuddy(frequency_);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addStretch(1);
    pickerRow->addWidget(frequency_);
    plugins.addLayout(pickerRow);
    form_->addNote(plugins, qText("Downloads the version list when the app opens and while it stays open."),
                   "settings-frequency-note");

    QVBoxLayout& sharing = form_->addSection();
    sharing_ = &addToggle(sharing, "Help add plugins to the version list", "settings-share");
    form_->addNote(
        sharing,
        qText("Sends the brand, name, bundle ID, formats and version of plugins that aren’t in the "
              "list yet. No file paths and nothing about this Mac."),
        "settings-share-note");

    QVBoxLayout& status = form_->addSection();
    status_ = &form_->addLabel(status, {}, "settings-status");
    // The label is tinted once here because refresh() tints again only when the colour differs
    // from statusColor_; without this call the initial colour would not be applied.
    form_->tint(*status_, QPalette::WindowText, statusColor_);

    connect(automaticDownloads_, &QCheckBox::toggled, this,
            [this](bool on) { updater_.setAutomaticallyDownloadsUpdates(on); });
    // activated reports choices made by the user, not setCurrentIndex, so showing a value from the
    // model does not write it back.
    connect(frequency_, &QComboBox::activated, this, [this](int index) {
        // The index is checked before the cast to an unsigned type, since -1, which means no
        // selection, would become a huge position.
        if (index >= 0 && static_cast<std::size_t>(index) < frequencyChoices.size()) {
            model_.updates().setFrequency(frequencyChoices[static_cast<std::size_t>(index)].frequency);
        }
    });
    connect(sharing_, &QCheckBox::toggled, this, &UpdatesSettingsTab::share);

    UpdatesModel& updates = model_.updates();
    const auto schedule = [this] { refreshLater_.schedule(); };
    connect(&updater_, &AppUpdater::automaticallyDownloadsUpdatesChanged, this, schedule);
    connect(&updates, &UpdatesModel::frequencyChanged, this, schedule);
    connect(&updates, &UpdatesModel::shareUnknownPluginsChanged, this, schedule);
    connect(&updates, &UpdatesModel::problemChanged, this, schedule);
    connect(&updates, &UpdatesModel::reportChanged, this, schedule);
    // Called directly, after all controls exist, so the tab has its values before the event loop
    // runs.
    refresh();
}

UpdatesSettingsInputs UpdatesSettingsTab::inputs() const {
    const UpdatesModel& updates = model_.updates();
    UpdatesSettingsInputs inputs;
    inputs.automaticallyDownloadsUpdates = updater_.automaticallyDownloadsUpdates();
    inputs.frequency = updates.frequency();
    inputs.shareUnknownPlugins = updates.shareUnknownPlugins();
    inputs.failed = updates.problem().has_value();
    // Without a report, generatedAt keeps its default, which leaves describeUpdatesSettings to
    // word the status without a list date.
    if (updates.report()) {
        inputs.generatedAt = updates.report()->feedGeneratedAt;
    }
    inputs.now = clock_();
    return inputs;
}

void UpdatesSettingsTab::refresh() {
    content_ = describeUpdatesSettings(inputs());
    // setChecked would otherwise emit toggled and send the shown value back to the models as if
    // the user had chosen it. The blockers lift themselves when the function returns.
    const QSignalBlocker automaticBlocker(automaticDownloads_);
    const QSignalBlocker frequencyBlocker(frequency_);
    const QSignalBlocker sharingBlocker(sharing_);
    automaticDownloads_->setChecked(content_.automaticallyDownloadsUpdates);
    frequency_->setCurrentIndex(content_.frequencyIndex);
    sharing_->setChecked(content_.sharing);
    status_->setText(qText(content_.status.text));
    if (content_.status.color != statusColor_) {
        statusColor_ = content_.status.color;
        form_->tint(*status_, QPalette::WindowText, statusColor_);
    }
}

void UpdatesSettingsTab::share(bool answer) {
    // The toggle shows the model's answer once the model has it.
    refreshLater_.schedule();
    // The refresh is already scheduled at this point, so the toggle is set from the model even if
    // the answer changes nothing and no change signal arrives.
    UpdatesModel& updates = model_.updates();
    // With an inventory the answer is passed on together with it, and the returned handle is not
    // awaited, so the click handler returns at once. Before the first inventory there is nothing
    // to pass, and the setting alone is changed.
    if (const auto& inventory = model_.inventory()) {
        // The model copies the inventory before its first wait.
        auto answering = updates.answerSharing(answer, *inventory);
        (void)answering;
    } else {
        updates.setShareUnknownPlugins(answer);
    }
}

} // namespace td
