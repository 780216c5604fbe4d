#pragma once
// The "Updates" tab of the settings window: whether new versions of the application download by
// themselves, how often the plug-in version list is downloaded, whether unknown plug-ins may be
// shared, and the state of the version list. Every control writes straight into the models; the
// tab shows their values again whenever they change, at most once per turn of the event loop.

#include "Tandrel/Settings/UpdatesSettingsContent.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace td {

class AppUpdater;
class LibraryModel;
class SettingsForm;

class UpdatesSettingsTab final : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<Calendar::Time()>;

    /// The models and the updater must outlive the tab.
    UpdatesSettingsTab(LibraryModel& model, AppUpdater& updater, Clock clock, QWidget* parent = nullptr);

    /// What the tab shows now.
    const UpdatesSettingsContent& content() const noexcept { return content_; }

private:
    UpdatesSettingsInputs inputs() const;
    void refresh();
    void share(bool answer);

    LibraryModel& model_;
    AppUpdater& updater_;
    const Clock clock_;
    UpdatesSettingsContent content_;
    SettingsForm* form_ = nullptr;
    QCheckBox* automaticDownloads_ = nullptr;
    QComboBox* frequency_ = nullptr;
    QCheckBox* sharing_ = nullptr;
    QLabel* status_ = nullptr;
    ThemeColor statusColor_ = ThemeColor::tdInk2;
    CoalescedRebuild refreshLater_{[this] { refresh(); }};
};

} // namespace td
