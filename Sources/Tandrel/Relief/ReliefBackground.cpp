/*
 * Keeps a small state, the date of the last tick and the pointer's position, and computes the
 * contour lines afresh from it at each paint. Timer and mouse events only change that state and
 * ask for a repaint; showing, hiding and the Reduce Motion switch decide whether the timer runs.
 */
#include "Tandrel/Relief/ReliefBackground.hpp"

#include "TDApp/Relief/Relief.hpp"
#include "Tandrel/Relief/ReliefPainting.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace td {
namespace {

constexpr double gridStep = 8;
constexpr int levelCount = 28;

/// The background's accessible side: present, but invisible to assistive technology.
class HiddenAccessible final : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

/// Accessibility asks this factory for every object; Qt owns the interfaces it returns.
QAccessibleInterface* hiddenReliefBackground(const QString&, QObject* object) {
    auto* const background = qobject_cast<ReliefBackground*>(object);
    // Null for other objects lets Qt go on to its other factories.
    return background != nullptr ? new HiddenAccessible(background) : nullptr;
}

} // namespace

// The clock is called while the members are being initialised, which works because now_ is
// declared before tickDate_. An empty clock would throw here.
ReliefBackground::ReliefBackground(double seed, QWidget* parent, Clock now)
    : QWidget(parent), seed_(seed), now_(std::move(now)), tickDate_(now_()) {
    setObjectName(QStringLiteral("relief-background"));
    // Without tracking, move events arrive only while a mouse button is held.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
    // Installing the same factory again is a no-op.
    QAccessible::installFactory(&hiddenReliefBackground);
    // A coarse timer may fire some percent early, which would exceed the promised redraw rate.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tickInterval);
    connect(&timer_, &QTimer::timeout, this, &ReliefBackground::tick);
}

ReliefBackground::Clock ReliefBackground::systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

bool ReliefBackground::platformReducesMotion() {
    return false;
}

double ReliefBackground::phaseAt(Time date, bool reduceMotion) {
    if (reduceMotion) {
        return 0;
    }
    using namespace std::chrono;
    constexpr sys_days referenceDate = year{2001} / January / 1;
    const double seconds = duration<double>(date - referenceDate).count();
    // About 6.28 seconds after the reference date the sine's argument is 1.57, so the phase is at
    // its peak of 0.35.
    return 0.35 * std::sin(0.25 * seconds);
}

void ReliefBackground::setReduceMotion(bool on) {
    if (reduceMotion_ == on) {
        return;
    }
    reduceMotion_ = on;
    // A hidden widget must not start ticking; showEvent starts the timer later.
    updateTimer(isVisible());
    // The phase jumps when the setting changes, and a stopped timer would not bring the redraw.
    update();
}

void ReliefBackground::tick() {
    // Painting uses this stored date, not the clock, so repaints caused by the pointer between two
    // ticks leave the phase unchanged.
    tickDate_ = now_();
    update();
}

void ReliefBackground::paintEvent(QPaintEvent*) {
    const auto lines = Relief::lines({static_cast<double>(width()), static_cast<double>(height())}, seed_,
                                     phase(), cursor_, gridStep, levelCount);
    QPainter painter(this);
    paintReliefLines(painter, scratch_, size(), lines, themeColor(ThemeColor::tdInk, *this));
}

void ReliefBackground::mouseMoveEvent(QMouseEvent* event) {
    cursor_ = ReliefPoint{event->position().x(), event->position().y()};
    update();
    QWidget::mouseMoveEvent(event);
}

void ReliefBackground::leaveEvent(QEvent* event) {
    // Otherwise the relief would stay raised where the pointer was last seen.
    cursor_.reset();
    update();
    QWidget::leaveEvent(event);
}

void ReliefBackground::showEvent(QShowEvent* event) {
    // The date stood still while the widget was hidden; renewing it gives the first frame a
    // current phase.
    tickDate_ = now_();
    updateTimer(true);
    QWidget::showEvent(event);
}

void ReliefBackground::hideEvent(QHideEvent* event) {
    updateTimer(false);
    QWidget::hideEvent(event);
}

void ReliefBackground::updateTimer(bool visible) {
    if (visible && !reduceMotion_) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

} // namespace td
