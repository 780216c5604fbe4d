#pragma once
// The application: reads the command line, builds the environment (the real machine, or the
// sandbox folder tree that "--sandbox" names), the library model and the main window with its
// menus; runs the start-up work once the window is shown, tells the model each time the
// application becomes active, and shows the fatal alert when the library cannot be opened.

#include <QObject>
#include <memory>
#include <qcoro/qcorotask.h>

class QApplication;

namespace td {

class TandrelApp final : public QObject {
    Q_OBJECT

public:
    /// Runs the application on `application` until it quits; returns the exit status.
    static int run(QApplication& application);

    ~TandrelApp() override;

private:
    struct Parts;

    explicit TandrelApp(std::unique_ptr<Parts> parts);
    QCoro::Task<> startUp();
    void followActivation();

    std::unique_ptr<Parts> parts_;
};

} // namespace td
