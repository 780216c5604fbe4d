#pragma once
// The owners of every data item of one scan, each asked of an ownership index once, so the rules
// and lookups that need them share one answer per item.

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstddef>
#include <vector>

namespace td::DataOwnership {

class ScanOwners {
public:
    using Owners = std::vector<const BundleRecord*>;

    /// The owners, by `index`, of the scan's data items and unused data items.
    ScanOwners(const ScanResult& scan, const Index& index);

    /// The owners of `scan.dataItems[position]`, sorted by path.
    const Owners& ofData(std::size_t position) const { return owners_[position]; }
    /// The owners of `scan.unusedDataItems[position]`, sorted by path.
    const Owners& ofUnusedData(std::size_t position) const { return owners_[dataItems_ + position]; }

private:
    std::size_t dataItems_;
    /// The data items' owners, then the unused data items'.
    std::vector<Owners> owners_;
};

} // namespace td::DataOwnership
