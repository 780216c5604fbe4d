#pragma once
// The slowly drifting contour map behind empty and waiting states: the relief's lines for the
// widget's size and seed, redrawn at most 15 times a second while the widget is visible, rising
// under the pointer. With Reduce Motion the lines stand still (phase 0) but still follow the
// pointer. Decoration only: hidden from accessibility.

#include "TDApp/Relief/ReliefGeometry.hpp"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

namespace td {

class ReliefBackground final : public QWidget {
    Q_OBJECT

public:
    using Time = std::chrono::system_clock::time_point;
    using Clock = std::function<Time()>;

    /// The minimum time between two ticks: at most 15 redraws a second.
    static constexpr std::chrono::milliseconds tickInterval{67};

    explicit ReliefBackground(double seed, QWidget* parent = nullptr, Clock now = systemClock());

    static Clock systemClock();
    /// The platform's Reduce Motion setting as Qt offers it. Qt 6.4 offers none on any platform,
    /// so this is off.
    static bool platformReducesMotion();
    /// 0 under Reduce Motion, else 0.35 × sin(0.25 t) with t the seconds since 2001-01-01 00:00:00
    /// UTC: a drift of about 25 seconds.
    static double phaseAt(Time date, bool reduceMotion);

    double seed() const noexcept { return seed_; }
    std::optional<ReliefPoint> cursor() const noexcept { return cursor_; }
    bool reducesMotion() const noexcept { return reduceMotion_; }
    void setReduceMotion(bool on);
    /// The phase of the last tick, which the lines are drawn with.
    double phase() const { return phaseAt(tickDate_, reduceMotion_); }
    /// Whether the tick timer runs: while visible and not under Reduce Motion.
    bool isAnimating() const { return timer_.isActive(); }

    /// One tick of the timer: takes the clock's date and redraws.
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer(bool visible);

    const double seed_;
    const Clock now_;
    QTimer timer_;
    bool reduceMotion_ = platformReducesMotion();
    Time tickDate_;
    std::optional<ReliefPoint> cursor_;
    /// The image each frame's lines are drawn in, kept from frame to frame.
    QImage scratch_;
};

} // namespace td
