/*
 * Adapts a shared `Store` to the `OperationJournal` interface: each override hands its arguments
 * unchanged to the `Store` method of the same name and returns its result. The shared pointer is
 * the only state, and it keeps the store alive as long as the adapter. Nothing is caught here, so
 * an exception from the store reaches the caller.
 */
#pragma once
// The journal of the library database, as the operation runner and recovery use it.

#include "TDApp/Operations/OperationJournal.hpp"
#include "TDStore/Store.hpp"

#include <memory>
#include <utility>

namespace td {

class StoreJournal final : public OperationJournal {
public:
    // `store` must not be null, since the overrides use it without a check.
    explicit StoreJournal(std::shared_ptr<Store> store) : store_(std::move(store)) {}

    std::string beginBatch(const std::string& kind, const std::string& origin, Timestamp at) override {
        return store_->beginBatch(kind, origin, at);
    }
    std::int64_t recordIntent(const std::string& batch, std::int64_t seq, const std::string& source,
                              const std::string& destination, bool isData, std::optional<std::int64_t> bytes,
                              std::optional<std::int64_t> reverts) override {
        return store_->recordIntent(batch, seq, source, destination, isData, bytes, reverts);
    }
    // Called with the id from `recordIntent` before a renumbered destination is tried, so the
    // journal names the path about to be used.
    void retarget(std::int64_t id, const std::string& destination) override {
        store_->retarget(id, destination);
    }
    // `finalDestination` can differ from the recorded one after renumbering; `reverting` is the
    // operation that this move undoes, if any.
    void markDone(std::int64_t id, const std::string& finalDestination,
                  std::optional<std::int64_t> reverting) override {
        store_->markDone(id, finalDestination, reverting);
    }
    void markFailed(std::int64_t id, const std::string& code,
                    const std::optional<std::string>& detail) override {
        store_->markFailed(id, code, detail);
    }
    void markReverted(std::int64_t id, std::int64_t by) override { store_->markReverted(id, by); }
    std::vector<OperationRow> operations(const std::string& batch) override {
        return store_->operations(batch);
    }
    std::vector<OperationRow> operations(OperationStatus status) override {
        return store_->operations(status);
    }

private:
    std::shared_ptr<Store> store_;
};

} // namespace td
