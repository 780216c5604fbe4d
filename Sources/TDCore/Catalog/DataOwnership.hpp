#pragma once
// Which bundles own a data file or folder: those in the same folder whose product key and the
// item's name key begin one with the other. Purely by name and place; nothing on disk is read.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/DataItem.hpp"
#include "TDCore/Records/TextHead.hpp"
#include "TDCore/Records/TextNumbers.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <cstddef>
#include <cstdint>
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
    /// An empty index with room for `records` records, filled one record at a time by `add` and
    /// then `finish`ed, for a caller who walks the records anyway and has each one's product key
    /// at hand.
    explicit Index(std::size_t records);

    /// Adds the next record, whose product key is `productKey`; the record must outlive the index.
    void add(const BundleRecord& record, std::string_view productKey);
    /// Ends the adding; the index answers from then on.
    void finish();

    /// The owning records (among those the index was built over), sorted by path.
    std::vector<const BundleRecord*> owners(const DataItem& item) const;
    /// The same, appended to `out`.
    void appendOwners(const DataItem& item, std::vector<const BundleRecord*>& out) const;

private:
    /// A record whose key is long enough to own anything: the key's first bytes, the number of
    /// the record's folder, and where the whole key is in `keys_`. (An index holds fewer than 2^32
    /// records and bytes of keys.)
    struct Entry {
        TextHead head;
        std::uint32_t folder;
        std::uint32_t record;
        std::uint32_t keyStart;
        std::uint32_t keyLength;
    };

    void reserve(std::size_t records);
    /// Adds the records with the product keys worked out here, and finishes.
    void build(const std::vector<const BundleRecord*>& records);
    /// Lays the entries out folder after folder, each folder's sorted by key in byte order (in
    /// input order among equal keys), so the keys that begin with a text form one run. Keys are
    /// composed, so equal bytes are what equal text means for them.
    void sortByFolderAndKey();
    std::string_view keyOf(const Entry& entry) const noexcept {
        return {keys_.data() + entry.keyStart, entry.keyLength};
    }
    void appendCandidates(std::size_t folder, std::string_view itemKey,
                          std::vector<std::uint32_t>& out) const;

    std::vector<const BundleRecord*> records_;
    /// The keys of the entries, one after another.
    std::string keys_;
    /// Numbers for the paths of the folders that hold entries.
    TextNumbers folders_;
    /// The entries of folder f are `entries_[folderStarts_[f]]` to `entries_[folderStarts_[f + 1] - 1]`.
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> folderStarts_;
    /// While adding: the folder of the last entry. Scans list a folder's entries together, so the
    /// last folder is often the one.
    std::uint32_t lastFolder_ = TextNumbers::none;
    std::string_view lastFolderPath_;
};

/// The owners of one item among `records`, for one-off questions.
std::vector<const BundleRecord*> owners(const DataItem& item, const std::vector<BundleRecord>& records);
std::vector<const BundleRecord*> owners(const DataItem& item, std::vector<BundleRecord>&& records) = delete;

} // namespace td::DataOwnership
