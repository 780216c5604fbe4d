#pragma once
// One rebuild per turn of the event loop: however many model changes ask for it in one turn, the
// view's rebuild runs once, after they have all been applied.

#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace td {

class CoalescedRebuild final {
public:
    explicit CoalescedRebuild(std::function<void()> rebuild) : rebuild_(std::move(rebuild)) {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { rebuild_(); });
    }
    CoalescedRebuild(const CoalescedRebuild&) = delete;
    CoalescedRebuild& operator=(const CoalescedRebuild&) = delete;

    /// Asks for a rebuild in the next turn of the event loop; a pending one absorbs this one.
    void schedule() { timer_.start(); }
    /// Runs a pending rebuild now (for tests and for a first build before showing).
    void flush() {
        if (timer_.isActive()) {
            timer_.stop();
            rebuild_();
        }
    }
    bool isPending() const { return timer_.isActive(); }

private:
    std::function<void()> rebuild_;
    QTimer timer_;
};

} // namespace td
