#pragma once
// The application's settings window: the "Updates" and "Helper" tabs in a window of fixed size.
// It keeps no settings of its own; every control writes into the models.

#include <QSize>
#include <QWidget>
#include <string>

class QTabWidget;

namespace td {

class AppUpdater;
class LibraryModel;

class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    /// The window's size in either tab.
    static constexpr QSize windowSize{520, 440};
    /// The tags of the tabs, in order.
    static constexpr const char* updatesTab = "updates";
    static constexpr const char* helperTab = "helper";

    /// A window (object name "settings-window") on the tab whose tag is `tab`; any other text
    /// selects the "Updates" tab. The model and the updater must outlive the window.
    SettingsWindow(LibraryModel& model, AppUpdater& updater, const std::string& tab,
                   QWidget* parent = nullptr);

    /// Selects the tab of the tag `tab` (an unknown one selects "Updates").
    void selectTab(const std::string& tab);
    /// The tag of the selected tab.
    std::string tab() const;

private:
    void followTab();

    QTabWidget* tabs_ = nullptr;
};

} // namespace td
