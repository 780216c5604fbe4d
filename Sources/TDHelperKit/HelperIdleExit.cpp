/*
 * A count of running requests and a stale flag, both under one lock, decide when the exit callback
 * runs; each `begin` needs its `end`.
 */
#include "TDHelperKit/HelperIdleExit.hpp"

namespace td {

HelperIdleExit::HelperIdleExit(ExitCallback onExit) : onExit_(std::move(onExit)) {}

void HelperIdleExit::begin() {
    const std::lock_guard guard(lock_);
    ++active_;
}

void HelperIdleExit::end() {
    bool exitNow = false;
    {
        const std::lock_guard guard(lock_);
        active_ = active_ > 0 ? active_ - 1 : 0;
        exitNow = active_ == 0 && stale_;
    }
    // Called after the lock is released, so the callback may itself use `shouldExitNow`, which
    // takes the same lock.
    if (exitNow && onExit_) {
        onExit_(*this);
    }
}

void HelperIdleExit::markStale() {
    bool exitNow = false;
    {
        const std::lock_guard guard(lock_);
        stale_ = true;
        exitNow = active_ == 0;
    }
    if (exitNow && onExit_) {
        onExit_(*this);
    }
}

bool HelperIdleExit::shouldExitNow() {
    const std::lock_guard guard(lock_);
    return stale_ && active_ == 0;
}

} // namespace td
