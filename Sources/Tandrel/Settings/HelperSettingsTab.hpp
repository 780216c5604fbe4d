#pragma once
// The "Helper" tab of the settings window: the privileged helper's status, the button that
// installs it (or opens the page where the user approves it), its self test and the report of the
// last test. The status is asked for again each time the tab comes on screen; the rest follows the
// library model, at most once per turn of the event loop.

#include "Tandrel/Settings/HelperSettingsContent.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QWidget>
#include <string>

class QLabel;
class QPushButton;

namespace td {

class LibraryModel;
class SettingsForm;

class HelperSettingsTab final : public QWidget {
    Q_OBJECT

public:
    /// The model must outlive the tab. The test output starts empty.
    explicit HelperSettingsTab(LibraryModel& model, QWidget* parent = nullptr);

    /// What the tab shows now.
    const HelperSettingsContent& content() const noexcept { return content_; }
    /// Shows the report (or error text) of a finished self test.
    void setTestOutput(std::string output);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void pressFirstButton();
    void runTest();

    LibraryModel& model_;
    std::string testOutput_;
    HelperSettingsContent content_;
    SettingsForm* form_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* firstButton_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* output_ = nullptr;
    QLabel* note_ = nullptr;
    CoalescedRebuild refreshLater_{[this] { refresh(); }};
};

} // namespace td
