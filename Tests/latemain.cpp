// The application's entry.

#include "TDPlatform/ProcessSignals.hpp"
#include "Tandrel/Shell/TandrelApp.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    // Before any thread starts: a download past the file-size limit fails instead of ending the
    // program.
    td::processSignals::ignoreFileSizeLimit();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));
    QTimer::singleShot(2000, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QAbstractButton*>(getenv("CLICK"))) b->click();
    });
    QTimer::singleShot(std::atoi(getenv("LATE_MS")), [] {
        for (QWidget* w : QApplication::topLevelWidgets()) if (w->isVisible()) w->grab().save(QString("/tmp/late-%1.png").arg(w->objectName()));
        std::_Exit(0);
    });
    return td::TandrelApp::run(application);
}
