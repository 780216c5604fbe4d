#pragma once
// An ordered list of bundle records kept elsewhere: the catalog's products, the inventory's
// path map and owner lists all refer to the one copy of each record that a scan made. The list
// shares ownership of the records' storage, so it stays valid wherever it is copied to.

#include "TDCore/Records/BundleRecord.hpp"

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace td {

class RecordList {
public:
    /// Walks the records themselves, not the references to them.
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = BundleRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const BundleRecord*;
        using reference = const BundleRecord&;

        Iterator() = default;
        explicit Iterator(const BundleRecord* const* at) noexcept : at_(at) {}

        reference operator*() const noexcept { return **at_; }
        pointer operator->() const noexcept { return *at_; }
        reference operator[](difference_type n) const noexcept { return *at_[n]; }
        Iterator& operator++() noexcept {
            ++at_;
            return *this;
        }
        Iterator operator++(int) noexcept { return Iterator(at_++); }
        Iterator& operator--() noexcept {
            --at_;
            return *this;
        }
        Iterator operator--(int) noexcept { return Iterator(at_--); }
        Iterator& operator+=(difference_type n) noexcept {
            at_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) noexcept {
            at_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) noexcept { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) noexcept { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) noexcept { return it -= n; }
        friend difference_type operator-(Iterator a, Iterator b) noexcept { return a.at_ - b.at_; }
        friend bool operator==(Iterator a, Iterator b) noexcept { return a.at_ == b.at_; }
        friend auto operator<=>(Iterator a, Iterator b) noexcept { return a.at_ <=> b.at_; }

    private:
        const BundleRecord* const* at_ = nullptr;
    };

    RecordList() = default;
    /// A list that owns its records.
    RecordList(std::vector<BundleRecord> records) { // NOLINT(google-explicit-constructor)
        auto owned = std::make_shared<const std::vector<BundleRecord>>(std::move(records));
        records_.reserve(owned->size());
        for (const auto& record : *owned) {
            records_.push_back(&record);
        }
        storage_ = std::move(owned);
    }
    /// Records that `storage` keeps alive.
    RecordList(std::shared_ptr<const void> storage, std::vector<const BundleRecord*> records) noexcept
        : storage_(std::move(storage)), records_(std::move(records)) {}

    Iterator begin() const noexcept { return Iterator(records_.data()); }
    Iterator end() const noexcept { return Iterator(records_.data() + records_.size()); }
    std::size_t size() const noexcept { return records_.size(); }
    bool empty() const noexcept { return records_.empty(); }
    const BundleRecord& operator[](std::size_t index) const noexcept { return *records_[index]; }
    const BundleRecord& front() const noexcept { return *records_.front(); }
    const BundleRecord& back() const noexcept { return *records_.back(); }

    /// The references themselves, in order.
    const std::vector<const BundleRecord*>& references() const noexcept { return records_; }
    /// What keeps the records alive; shared with every list made from the same records.
    const std::shared_ptr<const void>& storage() const noexcept { return storage_; }

private:
    std::shared_ptr<const void> storage_;
    std::vector<const BundleRecord*> records_;
};

} // namespace td
