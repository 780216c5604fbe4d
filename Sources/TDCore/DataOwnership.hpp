#pragma once
// Which bundles own a data file or folder: those in the same folder whose product key and the
// item's name key begin one with the other. Purely by name and place; nothing on disk is read.

#include "TDCore/BundleRecord.hpp"
#include "TDCore/CanonicalText.hpp"
#include "TDCore/DataItem.hpp"

#include <string>
#include <utility>
#include <vector>

namespace td::DataOwnership {

/// Built once from bundle records, then asked for the owners of any number of data items.
class Index {
public:
    explicit Index(std::vector<BundleRecord> records);

    /// The owning records, sorted by path.
    std::vector<BundleRecord> owners(const DataItem& item) const;

private:
    std::vector<BundleRecord> records_;
    /// Folder path → (index into records_, product key) of the records in that folder, in input order.
    TextMap<std::vector<std::pair<std::size_t, std::string>>> byFolder_;
};

/// The owners of one item among `records`, for one-off questions.
std::vector<BundleRecord> owners(const DataItem& item, std::vector<BundleRecord> records);

} // namespace td::DataOwnership
