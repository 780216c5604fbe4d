#pragma once
// Awaiting blocking work from a coroutine of a model: the work runs on Qt's global thread pool and
// the coroutine resumes on the main thread with its result (or its exception). When the context
// object is destroyed first, the coroutine is resumed right then with `ContextDestroyed`: its frame
// (and the frames that await it) unwind and free what they hold, and nothing of the destroyed
// object runs. The work itself still runs to its end; its result is dropped.

#include "TDUpdates/HTTP/OpenSSLThreadState.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace td {

/// What a coroutine's `co_await offMainThread(...)` throws when the context object was destroyed
/// while the work ran. Deliberately no std::exception: a coroutine's `catch (const
/// std::exception&)` lets it pass, so the frame unwinds without touching the destroyed object.
struct ContextDestroyed {};

namespace detail {

/// What the pool thread, the context's destruction and the waiting coroutine share; all but the
/// result are touched on the main thread only.
template <typename Result>
struct OffMainThreadState {
    struct Nothing {};

    QMetaObject::Connection contextGone;
    /// Set once the coroutine was resumed, by the work's end or by the context's destruction.
    bool resumed = false;
    bool cancelled = false;
    std::optional<std::conditional_t<std::is_void_v<Result>, Nothing, Result>> result;
    std::exception_ptr error;

    /// Resumes the coroutine with the work's outcome, unless the context's end resumed it first.
    void finish(std::coroutine_handle<> waiting) {
        if (!resumed) {
            resumed = true;
            QObject::disconnect(contextGone);
            waiting.resume();
        }
    }
    /// Resumes the coroutine with `ContextDestroyed`, unless the work's end resumed it first.
    void cancel(std::coroutine_handle<> waiting) {
        if (!resumed) {
            resumed = true;
            cancelled = true;
            waiting.resume();
        }
    }
};

template <typename Work>
class OffMainThreadAwaiter {
public:
    using Result = std::invoke_result_t<Work&>;

    OffMainThreadAwaiter(QObject* context, Work work)
        : context_(context), state_(std::make_shared<OffMainThreadState<Result>>()), work_(std::move(work)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting) {
        state_->contextGone = QObject::connect(context_, &QObject::destroyed,
                                               [state = state_, waiting] { state->cancel(waiting); });
        QThreadPool::globalInstance()->start([state = state_, work = std::move(work_), waiting]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                    state->result.emplace();
                } else {
                    state->result.emplace(work());
                }
            } catch (...) {
                state->error = std::current_exception();
            }
            openssl::releaseThreadState(); // the pool thread may end before its exit clean-up runs
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [state, waiting] { state->finish(waiting); },
                Qt::QueuedConnection);
        });
    }

    Result await_resume() {
        if (state_->cancelled) {
            throw ContextDestroyed{};
        }
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        if constexpr (!std::is_void_v<Result>) {
            return std::move(*state_->result);
        }
    }

private:
    QObject* context_;
    std::shared_ptr<OffMainThreadState<Result>> state_;
    Work work_;
};

} // namespace detail

/// The awaiter of blocking work. Bind it to a name and await the name:
///     auto reading = offMainThread(this, [captured values] { ...blocking... });
///     auto value = co_await reading;
/// (g++ 12 may destroy the temporaries of a co_await expression twice, so no temporary with a
/// destructor goes into one). The work must own what it uses: it may outlive the context. No
/// coroutine catches `ContextDestroyed`, and no local of a frame touches its object when destroyed.
template <typename Work>
detail::OffMainThreadAwaiter<std::decay_t<Work>> offMainThread(QObject* context, Work&& work) {
    return detail::OffMainThreadAwaiter<std::decay_t<Work>>(context, std::forward<Work>(work));
}

} // namespace td
