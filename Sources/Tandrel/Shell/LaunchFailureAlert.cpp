/*
 * Reports a failed start in a message box and gives back the exit status, either after waiting for
 * the user or by running the event loop for the snapshot harness.
 */
#include "Tandrel/Shell/LaunchFailureAlert.hpp"

#include "TDApp/Environment/LaunchFailure.hpp"
#include "Tandrel/Desktop/Workspace.hpp"
#include "Tandrel/Snapshot/SnapshotHarness.hpp"
#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace td::LaunchFailureAlert {
int showAndQuit(const LaunchFailure& failure, Workspace& workspace, SnapshotHarness& snapshot) {
    QMessageBox alert(QMessageBox::Critical, QStringLiteral("Tandrel"), qText(failure.title));
    alert.setObjectName(QStringLiteral("launch-failure"));
    alert.setInformativeText(qText(failure.text));
    QPushButton* const reveal =
        alert.addButton(qText(texts::text("Show in Finder")), QMessageBox::AcceptRole);
    reveal->setObjectName(QStringLiteral("launch-failure-reveal"));
    QPushButton* const quit = alert.addButton(qText(texts::text("Quit")), QMessageBox::RejectRole);
    quit->setObjectName(QStringLiteral("launch-failure-quit"));
    alert.setDefaultButton(reveal);
    if (snapshot.isArmed()) {
        // show() returns at once, so the event loop is run here; the box lives on the stack and
        // stays alive until the loop ends.
        alert.show();
        snapshot.startupFinished(1);
        return QApplication::exec();
    }
    alert.exec();
    // Escape counts as "Quit", the only button with the reject role, and reveals nothing.
    if (alert.clickedButton() == reveal) {
        workspace.reveal({failure.reveal});
    }
    return 1;
}

} // namespace td::LaunchFailureAlert
