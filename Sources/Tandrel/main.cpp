// The application's entry.

#include "Tandrel/Shell/TandrelApp.hpp"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));
    return td::TandrelApp::run(application);
}
