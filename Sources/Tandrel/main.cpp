// The application's entry.

#include "TDPlatform/ProcessSignals.hpp"
#include "Tandrel/Shell/TandrelApp.hpp"

#include <QApplication>

int main(int argc, char** argv) {
    // Before any thread starts: a download past the file-size limit fails instead of ending the
    // program.
    td::processSignals::ignoreFileSizeLimit();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));
    return td::TandrelApp::run(application);
}
