#pragma once
// The owners of every data item of one scan, each asked of an ownership index once, so the rules
// and lookups that need them share one answer per item.

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace td::DataOwnership {

class ScanOwners {
public:
    /// A view into the lists, valid as long as they are.
    using Owners = std::span<const BundleRecord* const>;

    /// The owners, by `index`, of the scan's data items and unused data items.
    ScanOwners(const ScanResult& scan, const Index& index);

    /// The owners of `scan.dataItems[position]`, sorted by path.
    Owners ofData(std::size_t position) const { return ofItem(position); }
    /// The owners of `scan.unusedDataItems[position]`, sorted by path.
    Owners ofUnusedData(std::size_t position) const { return ofItem(dataItems_ + position); }
    /// Every item's owners, one list after another (data items, then unused data items): each
    /// item's owners are a part of it.
    Owners all() const { return owners_; }

private:
    Owners ofItem(std::size_t item) const {
        return Owners(owners_).subspan(starts_[item], starts_[item + 1] - starts_[item]);
    }

    std::size_t dataItems_;
    /// The owners of each item, one list after another: the data items', then the unused data
    /// items'.
    std::vector<const BundleRecord*> owners_;
    /// Where each item's list starts in `owners_`, and where the last one ends.
    std::vector<std::size_t> starts_;
};

} // namespace td::DataOwnership
