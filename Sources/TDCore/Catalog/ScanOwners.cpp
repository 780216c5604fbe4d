/*
 * Appends each item's owners to one shared list and records that list's size after every item, so
 * item n owns the entries from starts_[n] up to starts_[n + 1].
 */
#include "TDCore/Catalog/ScanOwners.hpp"

namespace td::DataOwnership {

ScanOwners::ScanOwners(const ScanResult& scan, const Index& index) : dataItems_(scan.dataItems.size()) {
    starts_.reserve(scan.dataItems.size() + scan.unusedDataItems.size() + 1);
    starts_.push_back(0);
    for (const auto* list : {&scan.dataItems, &scan.unusedDataItems}) {
        for (const auto& item : *list) {
            index.appendOwners(item, owners_);
            starts_.push_back(owners_.size());
        }
    }
}

} // namespace td::DataOwnership
