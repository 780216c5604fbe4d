#pragma once
// Which bundles own a data file or folder: those in the same folder whose product key and the
// item's name key begin one with the other. Purely by name and place; nothing on disk is read.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/DataItem.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace td::DataOwnership {

/// Built once over bundle records, then asked for the owners of any number of data items. The
/// index refers to the records it was built over: they must outlive it.
class Index {
public:
    explicit Index(const std::vector<BundleRecord>& records);
    /// Over every bundle of a scan: plug-ins, then legacy-disabled, then unused bundles.
    explicit Index(const ScanResult& scan);
    // The index keeps pointers into its input: a temporary would leave them dangling.
    explicit Index(std::vector<BundleRecord>&&) = delete;
    explicit Index(ScanResult&&) = delete;

    /// The owning records (among those the index was built over), sorted by path.
    std::vector<const BundleRecord*> owners(const DataItem& item) const;

private:
    /// The records of one folder whose keys are long enough to own anything, sorted by key in
    /// byte order (in input order among equal keys), so the keys that begin with a text form one
    /// run. Keys are composed, so equal bytes are what equal text means for them.
    using Folder = std::vector<std::size_t>;

    void build();
    std::vector<std::size_t> candidates(const Folder& folder, std::string_view itemKey) const;

    std::vector<const BundleRecord*> records_;
    std::vector<std::string> keys_;
    /// By the path of the folder, a part of the paths of its records.
    TextViewMap<Folder> folders_;
};

/// The owners of one item among `records`, for one-off questions.
std::vector<const BundleRecord*> owners(const DataItem& item, const std::vector<BundleRecord>& records);
std::vector<const BundleRecord*> owners(const DataItem& item, std::vector<BundleRecord>&& records) = delete;

} // namespace td::DataOwnership
