/*
 * Times the start-up up to one of two moments and then ends the process. In first-brands mode an
 * event filter on the sidebar list waits for a paint while brands are present. In sizes mode a
 * precise timer records how late its ticks come until the model reports its sizes, which shows how
 * long the main thread was held up.
 */
#include "Tandrel/Snapshot/BenchmarkProbe.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/Shell/Sidebar.hpp"

#include <QEvent>
#include <QListWidget>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>

namespace td {
namespace {

/// Ends the process now: the teardown would wait for the work still on the thread pool.
[[noreturn]] void endNow() {
    // _Exit runs no destructors or exit handlers and need not flush stdio, so printed results are
    // flushed first.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

BenchmarkProbe::Mode BenchmarkProbe::environmentMode() {
    const QString name = qEnvironmentVariable("TANDREL_BENCHMARK_PROBE");
    if (name == QLatin1String("first-brands")) {
        return Mode::firstBrands;
    }
    if (name == QLatin1String("sizes")) {
        return Mode::sizes;
    }
    return Mode::unarmed;
}

BenchmarkProbe::BenchmarkProbe(Mode mode, LibraryModel& model, QWidget& window, QObject* parent)
    : QObject(parent) {
    if (mode == Mode::firstBrands) {
        watchBrandList(window);
    } else if (mode == Mode::sizes) {
        watchSizes(model);
    }
}

void BenchmarkProbe::watchBrandList(QWidget& window) {
    sidebar_ = window.findChild<Sidebar*>();
    auto* list = sidebar_ ? sidebar_->findChild<QListWidget*>(QStringLiteral("sidebar-list")) : nullptr;
    if (list) {
        // An item view paints on its viewport, so that is where the paint events arrive.
        list->viewport()->installEventFilter(this);
    }
}

// The filter sees the paint event before the list paints; the quit queued here runs once that
// painting (and the flush of the window that follows it) is done.
bool BenchmarkProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && sidebar_ && !sidebar_->description().brands.empty()) {
        // Removed at the first paint that has brands, so the quit is queued once; a paint without
        // brands leaves the filter in place.
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this, [] { endNow(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void BenchmarkProbe::watchSizes(LibraryModel& model) {
    connect(&model, &LibraryModel::sizesMeasured, this, &BenchmarkProbe::reportSizes);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tickInterval);
    connect(&timer_, &QTimer::timeout, this, &BenchmarkProbe::tick);
    clock_.start();
    timer_.start();
}

void BenchmarkProbe::tick() {
    const qint64 now = clock_.elapsed();
    // Ticks at 200 and 237 ms give 237 - 200 - 10 = 27 ms of lateness. Each gap counts from the
    // previous tick; an early tick gives a negative value, which never replaces the worst, since
    // that starts at 0.
    const qint64 lateness = now - lastTick_ - tickInterval;
    if (lateness > worstLateness_) {
        worstLateness_ = lateness;
        worstAt_ = now;
    }
    lastTick_ = now;
    ++ticks_;
}

void BenchmarkProbe::reportSizes() {
    // A closing tick counts the stretch since the last timeout, which may hold the longest delay.
    tick();
    std::printf("worst-lateness-ms %lld at-ms %lld ticks %lld elapsed-ms %lld\n",
                static_cast<long long>(worstLateness_), static_cast<long long>(worstAt_),
                static_cast<long long>(ticks_), static_cast<long long>(clock_.elapsed()));
    endNow();
}

} // namespace td
