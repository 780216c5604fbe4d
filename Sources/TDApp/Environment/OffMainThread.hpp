#pragma once
// Awaiting blocking work from a coroutine of a model: the work runs on Qt's global thread pool and
// the coroutine resumes on the main thread with its result (or its exception). When the context
// object is gone by then, the coroutine is not resumed: nothing of a destroyed model is touched.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace td {

namespace detail {

/// What the pool thread and the waiting coroutine share.
template <typename Result>
struct OffMainThreadState {
    struct Nothing {};

    QPointer<QObject> context;
    std::optional<std::conditional_t<std::is_void_v<Result>, Nothing, Result>> result;
    std::exception_ptr error;
};

template <typename Work>
class OffMainThreadAwaiter {
public:
    using Result = std::invoke_result_t<Work&>;

    OffMainThreadAwaiter(QObject* context, Work work)
        : state_(std::make_shared<OffMainThreadState<Result>>()), work_(std::move(work)) {
        state_->context = context;
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting) {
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
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state, waiting] {
                    if (state->context) {
                        waiting.resume();
                    }
                },
                Qt::QueuedConnection);
        });
    }

    Result await_resume() {
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        if constexpr (!std::is_void_v<Result>) {
            return std::move(*state_->result);
        }
    }

private:
    std::shared_ptr<OffMainThreadState<Result>> state_;
    Work work_;
};

} // namespace detail

/// The awaiter of blocking work. Bind it to a name and await the name:
///     auto reading = offMainThread(this, [captured values] { ...blocking... });
///     auto value = co_await reading;
/// (g++ 12 may destroy the temporaries of a co_await expression twice, so no temporary with a
/// destructor goes into one). The work must own what it uses: it may outlive the context.
template <typename Work>
detail::OffMainThreadAwaiter<std::decay_t<Work>> offMainThread(QObject* context, Work&& work) {
    return detail::OffMainThreadAwaiter<std::decay_t<Work>>(context, std::forward<Work>(work));
}

} // namespace td
