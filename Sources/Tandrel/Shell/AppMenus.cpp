/*
 * Fills the main window's menu bar and ties each item to a call on the exporter, the workspace or
 * a function from the caller. The items the caller needs later are handed back as pointers, while
 * the menus keep ownership. The export items follow the library model through its inventoryChanged
 * signal for as long as the window exists.
 */
#include "Tandrel/Shell/AppMenus.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "TDUpdates/HTTP/HelpLinks.hpp"
#include "Tandrel/Desktop/Workspace.hpp"
#include "Tandrel/Shell/Exporter.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace td {
namespace {

QAction* addItem(QMenu& menu, const char* key, std::function<void()> action,
                 const QKeySequence& shortcut = {}) {
    QAction* item = menu.addAction(qText(texts::text(key)));
    item->setShortcut(shortcut);
    // The action is moved into the connection, which ends with the item. An empty function is
    // accepted, and the item then does nothing.
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return item;
}

void openLink(Workspace& workspace, const URL& link) {
    workspace.open(QUrl(QString::fromStdString(link.text())));
}

} // namespace

// The handlers refer to model, exporter and workspace after this function has returned, so all
// three must outlive the menu items. The functions in actions are copied into their items, because
// that parameter ends with the call.
AppMenuItems installMenus(QMainWindow& window, LibraryModel& model, const Exporter& exporter,
                          Workspace& workspace, AppMenuActions actions) {
    AppMenuItems items;
    QMenu& file = *window.menuBar()->addMenu(qText(texts::text("File")));
    QMenu& exports = *file.addMenu(qText(texts::text("Export Plugin List")));
    items.exportCSV = addItem(
        exports, "CSV…", [&] { exporter.exportInventory(model); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    addItem(exports, "Plain Text…", [&] { exporter.exportPlainText(model); });
    addItem(exports, "XML…", [&] { exporter.exportXML(model); });
    items.exportChecklist =
        addItem(file, "Export New Mac Checklist…", [&] { exporter.exportChecklist(model); });
    file.addSeparator();
    items.settings = addItem(file, "Settings…", actions.openSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    file.addSeparator();
    addItem(
        file, "Quit", [] { QApplication::quit(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu& help = *window.menuBar()->addMenu(qText(texts::text("Help")));
    items.checkForUpdates = addItem(help, "Check for Updates…", actions.checkForUpdates);
    // Starts disabled and is not enabled here; the caller can do so through the returned pointer.
    items.checkForUpdates->setEnabled(false);
    help.addSeparator();
    addItem(help, "Tandrel Help", [&] { openLink(workspace, HelpLinks::manualURL()); });
    addItem(help, "Contact Support", [&] { openLink(workspace, HelpLinks::supportURL()); });

    // The exports need an inventory; the submenu and the checklist follow it.
    const auto followInventory = [&model, &exports, checklist = items.exportChecklist] {
        const bool hasInventory = model.inventory() != nullptr;
        exports.setEnabled(hasInventory);
        // The actions are switched as well as the submenu, so the returned exportCSV item reports
        // the right state by itself.
        for (QAction* item : exports.actions()) {
            item->setEnabled(hasInventory);
        }
        checklist->setEnabled(hasInventory);
    };
    // The signal reports later changes, so the state at start has to be set by hand.
    followInventory();
    QObject::connect(&model, &LibraryModel::inventoryChanged, &window, followInventory);
    return items;
}

} // namespace td
