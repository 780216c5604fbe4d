#pragma once
// Starts a model operation from a click and lets it run on: the coroutine runs until its first
// wait at once, and the model, which outlives it or ends it, resumes it on the main thread.

#include <qcoro/qcorotask.h>

namespace td {

inline void startDetached(QCoro::Task<> task) {
    static_cast<void>(task);
}

} // namespace td
