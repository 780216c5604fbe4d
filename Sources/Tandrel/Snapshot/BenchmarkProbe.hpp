#pragma once
// The benchmark switch: with TANDREL_BENCHMARK_PROBE=first-brands the program ends with status 0
// right after the sidebar's brand list has first been painted with a brand row in it; with
// =sizes it keeps a 10 ms timer on the main thread from its making until the library model has
// measured the sizes of its start-up, then prints the timer's worst lateness and ends with status
// 0. Either way it ends the process at once, without its teardown, so that the process's wall
// time is the time to that moment. Unarmed (the variable unset or unknown), it does nothing.
//
//     td::BenchmarkProbe probe(td::BenchmarkProbe::environmentMode(), model, window);

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace td {

class LibraryModel;
class Sidebar;

class BenchmarkProbe final : public QObject {
    Q_OBJECT

public:
    enum class Mode { unarmed, firstBrands, sizes };

    /// The mode that TANDREL_BENCHMARK_PROBE names.
    static Mode environmentMode();

    /// Watches `window`'s sidebar (first-brands) or `model` (sizes) from now on.
    BenchmarkProbe(Mode mode, LibraryModel& model, QWidget& window, QObject* parent = nullptr);

    /// The interval of the timer whose lateness the sizes mode measures, in milliseconds.
    static constexpr int tickInterval = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchBrandList(QWidget& window);
    void watchSizes(LibraryModel& model);
    void tick();
    void reportSizes();

    QPointer<Sidebar> sidebar_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
    qint64 worstLateness_ = 0;
    qint64 worstAt_ = 0;
    qint64 ticks_ = 0;
};

} // namespace td
