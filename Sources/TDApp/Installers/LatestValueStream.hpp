#pragma once
// A stream that keeps only the newest value: a writer publishes, one reader takes; a value the
// reader has not taken yet is replaced by a newer one. Safe to use from any thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>

namespace td {

template <typename T>
class LatestValueStream {
public:
    void publish(T value) {
        {
            const std::lock_guard lock(mutex_);
            unread_ = std::move(value);
            ++published_;
        }
        arrived_.notify_all();
    }

    /// Waits for a value not taken yet and takes it; none once `stop` is requested first.
    std::optional<T> next(std::stop_token stop = {}) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, stop, [this] { return unread_.has_value(); });
        return take();
    }

    /// Takes the waiting value, if there is one, without waiting.
    std::optional<T> tryNext() {
        const std::lock_guard lock(mutex_);
        return take();
    }

    /// How many values were published so far, taken or not.
    std::uint64_t publishedCount() const {
        const std::lock_guard lock(mutex_);
        return published_;
    }

private:
    std::optional<T> take() {
        auto value = std::move(unread_);
        unread_.reset();
        return value;
    }

    mutable std::mutex mutex_;
    std::condition_variable_any arrived_;
    std::optional<T> unread_;
    std::uint64_t published_ = 0;
};

} // namespace td
