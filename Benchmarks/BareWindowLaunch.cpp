// The floor of the application's launch: a bare Qt Widgets window of the library window's size
// that ends its process right after its first paint. Run by Benchmarks/launch.sh beside the
// application on the same display.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdlib>

namespace {

/// Ends the process once the window has been painted: the quit queued at its first paint event
/// runs after that painting and the flush that follows it.
class BareWindow final : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return QWidget::event(event);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    BareWindow window;
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
