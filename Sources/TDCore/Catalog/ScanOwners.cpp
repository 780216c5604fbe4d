#include "TDCore/Catalog/ScanOwners.hpp"

namespace td::DataOwnership {

ScanOwners::ScanOwners(const ScanResult& scan, const Index& index) : dataItems_(scan.dataItems.size()) {
    owners_.reserve(scan.dataItems.size() + scan.unusedDataItems.size());
    for (const auto* list : {&scan.dataItems, &scan.unusedDataItems}) {
        for (const auto& item : *list) {
            owners_.push_back(index.owners(item));
        }
    }
}

} // namespace td::DataOwnership
