#pragma once
// Carries values from any thread to a receiver on the main thread through queued calls, keeping
// only the newest value: values that arrive while a hand-over is pending replace each other, and
// the receiver sees the newest one once. The receiver is held weakly; while it is gone, values are
// dropped.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace td {

template <typename T>
class LatestValueHandOver {
public:
    using Receive = std::function<void(T)>;

    /// Made on the main thread; `receive` runs there, and only while `receiver` exists.
    LatestValueHandOver(QObject* receiver, Receive receive)
        : box_(std::make_shared<Box>(QPointer<QObject>(receiver), std::move(receive))) {}

    /// Any thread.
    void deliver(T value) const {
        bool post = false;
        {
            const std::lock_guard lock(box_->mutex);
            box_->newest = std::move(value);
            post = !std::exchange(box_->posted, true);
        }
        if (post) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [box = box_] { box->handOver(); }, Qt::QueuedConnection);
        }
    }

private:
    struct Box {
        Box(QPointer<QObject> owner, Receive sink) : receiver(std::move(owner)), receive(std::move(sink)) {}

        void handOver() {
            std::optional<T> value;
            {
                const std::lock_guard lock(mutex);
                value = std::exchange(newest, std::nullopt);
                posted = false;
            }
            if (value && receiver) {
                receive(std::move(*value));
            }
        }

        const QPointer<QObject> receiver;
        const Receive receive;
        std::mutex mutex;
        std::optional<T> newest;
        bool posted = false;
    };

    std::shared_ptr<Box> box_;
};

} // namespace td
