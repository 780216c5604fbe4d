// One frame of the relief background at 1200 × 800 with seed 2.2, without and with a cursor: the
// contour lines alone, and the lines plus stroking them into an image as the widget's paint event
// does. Each reports its cost as a share of the 1/15-second frame interval
// (share_of_frame_interval, 15 × the CPU seconds per frame: a plain ratio, which Google
// Benchmark prints with an "s" because it is an inverted rate); the goal is under 0.05 of one core.

#include "TDApp/Relief/Relief.hpp"
#include "Tandrel/Relief/ReliefPainting.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

constexpr td::ReliefSize frameSize{1200, 800};
constexpr double seed = 2.2;
constexpr double phase = 0.1;
constexpr double framesPerSecond = 15;

std::optional<td::ReliefPoint> cursorOf(const benchmark::State& state) {
    return state.range(0) != 0 ? std::optional(td::ReliefPoint{500, 420}) : std::nullopt;
}

std::vector<td::ReliefLine> frameLines(std::optional<td::ReliefPoint> cursor) {
    return td::Relief::lines(frameSize, seed, phase, cursor, 8, 28);
}

/// The time of one frame over the frame interval: 15 × the seconds per iteration.
void reportShare(benchmark::State& state) {
    state.counters["share_of_frame_interval"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / framesPerSecond,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void reliefLines(benchmark::State& state) {
    const auto cursor = cursorOf(state);
    for (auto _ : state) {
        auto lines = frameLines(cursor);
        benchmark::DoNotOptimize(lines.data());
    }
    reportShare(state);
}
BENCHMARK(reliefLines)->ArgName("cursor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Each frame is painted over the same target, as the widget paints over its parent's background.
void reliefLinesPainted(benchmark::State& state) {
    const auto cursor = cursorOf(state);
    const QColor ink = td::qColor(td::colorValue(td::ThemeColor::tdInk, td::Appearance::light));
    QImage image(static_cast<int>(frameSize.width), static_cast<int>(frameSize.height),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QSize size(image.width(), image.height());
    QImage scratch;
    for (auto _ : state) {
        const auto lines = frameLines(cursor);
        QPainter painter(&image);
        td::paintReliefLines(painter, scratch, size, lines, ink);
    }
    benchmark::DoNotOptimize(image.constBits());
    reportShare(state);
}
BENCHMARK(reliefLinesPainted)->ArgName("cursor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
