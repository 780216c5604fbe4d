/*
 * Sets up both tabs, selects the requested one and keeps the window title equal to the current
 * tab's text. Tags stand for fixed positions, 0 for updates and 1 for helper, so the order of the
 * `addTab` calls must match `selectTab` and `tab`. Clicks and `selectTab` both reach the title
 * through the tab widget's change signal.
 */
#include "Tandrel/Settings/SettingsWindow.hpp"

#include "Tandrel/Settings/HelperSettingsTab.hpp"
#include "Tandrel/Settings/UpdatesSettingsTab.hpp"
#include "Tandrel/Shell/SymbolIcon.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <QTabWidget>
#include <QVBoxLayout>
#include <chrono>

namespace td {
namespace {

QString qText(const char* key) {
    return QString::fromStdString(texts::text(key));
}

} // namespace

SettingsWindow::SettingsWindow(LibraryModel& model, AppUpdater& updater, const std::string& tab,
                               QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("settings-window"));
    setFixedSize(windowSize);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("settings-tabs"));
    tabs_->setDocumentMode(true);
    // The clock is passed as a function, so the tab can ask for the time anew instead of keeping
    // the moment the window opened.
    auto* const updates = new UpdatesSettingsTab(
        model, updater, [] { return std::chrono::system_clock::now(); }, tabs_);
    tabs_->addTab(updates, symbolIcon("arrow.up.circle", *style()), qText("Updates"));
    tabs_->addTab(new HelperSettingsTab(model, tabs_), symbolIcon("lock.shield", *style()), qText("Helper"));
    layout->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &SettingsWindow::followTab);
    selectTab(tab);
    // The first tab added is already current, so selecting "Updates" changes nothing and sends no
    // signal; this call sets the title in that case.
    followTab();
}

void SettingsWindow::selectTab(const std::string& tab) {
    tabs_->setCurrentIndex(tab == helperTab ? 1 : 0);
}

std::string SettingsWindow::tab() const {
    return tabs_->currentIndex() == 1 ? helperTab : updatesTab;
}

void SettingsWindow::followTab() {
    // As the platform's settings windows do, the title names the tab shown.
    setWindowTitle(tabs_->tabText(tabs_->currentIndex()));
}

} // namespace td
