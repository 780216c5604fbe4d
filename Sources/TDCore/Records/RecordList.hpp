#pragma once
// An ordered list of bundle records kept elsewhere: the catalog's products, the inventory's
// path map and owner lists all refer to the one copy of each record that a scan made. The list
// shares ownership of the records' storage, so it stays valid wherever it is copied to. A list
// can be a slice of a longer one: the catalog's products are slices of one list of files.

#include "TDCore/Records/BundleRecord.hpp"

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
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
        std::vector<const BundleRecord*> references;
        references.reserve(owned->size());
        for (const auto& record : *owned) {
            references.push_back(&record);
        }
        *this = RecordList(std::move(owned), std::move(references));
    }
    /// Records that `storage` keeps alive.
    RecordList(std::shared_ptr<const void> storage, std::vector<const BundleRecord*> records)
        : block_(std::make_shared<const Block>(Block{std::move(storage), std::move(records)})),
          at_(block_->references.data()), size_(block_->references.size()) {}
    /// The `count` records of `list` from its `first`: a slice that shares the list's references
    /// and storage, so that many short lists cut from one long one take no memory of their own.
    RecordList(const RecordList& list, std::size_t first, std::size_t count) noexcept
        : block_(list.block_), at_(list.at_ + first), size_(count) {}

    Iterator begin() const noexcept { return Iterator(at_); }
    Iterator end() const noexcept { return Iterator(at_ + size_); }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const BundleRecord& operator[](std::size_t index) const noexcept { return *at_[index]; }
    const BundleRecord& front() const noexcept { return *at_[0]; }
    const BundleRecord& back() const noexcept { return *at_[size_ - 1]; }

    /// The references themselves, in order.
    std::span<const BundleRecord* const> references() const noexcept { return {at_, size_}; }
    /// What keeps the records alive; shared with every list made from the same records.
    const std::shared_ptr<const void>& storage() const noexcept {
        static const std::shared_ptr<const void> none;
        return block_ != nullptr ? block_->storage : none;
    }

private:
    /// The references of a list and of the slices cut from it, with what keeps their records alive.
    struct Block {
        std::shared_ptr<const void> storage;
        std::vector<const BundleRecord*> references;
    };

    std::shared_ptr<const Block> block_;
    const BundleRecord* const* at_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace td
