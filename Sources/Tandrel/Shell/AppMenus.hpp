#pragma once
// The main window's menus. Linux programs keep no application menu, so its items go where they
// are kept here: File holds the exports, "Settings…" (Ctrl+,) and "Quit" (Ctrl+Q); Help holds
// "Check for Updates…", "Tandrel Help" and "Contact Support". The exports are disabled until the
// first inventory; Ctrl+Shift+E runs the CSV export.

#include <functional>

class QAction;
class QMainWindow;

namespace td {

class Exporter;
class LibraryModel;
class Workspace;

struct AppMenuActions {
    std::function<void()> openSettings;
    std::function<void()> checkForUpdates;
};

struct AppMenuItems {
    QAction* exportCSV = nullptr;
    QAction* exportChecklist = nullptr;
    QAction* checkForUpdates = nullptr;
    QAction* settings = nullptr;
};

AppMenuItems installMenus(QMainWindow& window, LibraryModel& model, const Exporter& exporter,
                          Workspace& workspace, AppMenuActions actions);

} // namespace td
