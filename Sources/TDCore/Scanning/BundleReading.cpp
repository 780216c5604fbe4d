#include "TDCore/Scanning/BundleReading.hpp"

#include "TDCore/Scanning/BundleReader.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace td::BundleReading {
namespace {

constexpr std::size_t maximumThreads = 16;
/// Records a thread takes at a time: enough to keep the shared counter cold.
constexpr std::size_t recordsPerTake = 8;
/// No thread is started for fewer records than this.
constexpr std::size_t recordsPerThread = 32;

void readInPlace(BundleRecord& record) {
    const BundleState state = record.state;
    record = BundleReader::read(record.url, record.format, record.scope, std::move(record.fileStem));
    record.state = state;
}

/// Hands out the records in runs and keeps the first failure of any thread.
class Work {
public:
    explicit Work(const std::vector<BundleRecord*>& records) : records_(records) {}

    void run() noexcept {
        try {
            while (true) {
                const std::size_t first = next_.fetch_add(recordsPerTake, std::memory_order_relaxed);
                if (first >= records_.size()) {
                    return;
                }
                const std::size_t last = std::min(first + recordsPerTake, records_.size());
                for (std::size_t i = first; i < last; ++i) {
                    readInPlace(*records_[i]);
                }
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
            next_.store(records_.size(), std::memory_order_relaxed);
        }
    }

    void rethrowFailure() const {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    const std::vector<BundleRecord*>& records_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

} // namespace

std::size_t defaultThreads() noexcept {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, maximumThreads);
}

void readAll(const std::vector<BundleRecord*>& records, std::size_t threads) {
    Work work(records);
    const std::size_t helpers =
        std::min(threads, records.size() / recordsPerThread + 1) - (threads > 0 ? 1 : 0);
    {
        std::vector<std::jthread> workers;
        workers.reserve(helpers);
        for (std::size_t i = 0; i < helpers; ++i) {
            try {
                workers.emplace_back([&work] { work.run(); });
            } catch (const std::system_error&) {
                break; // no more threads to be had: the ones running, and this one, do the rest
            }
        }
        work.run();
    }
    work.rethrowFailure();
}

} // namespace td::BundleReading
