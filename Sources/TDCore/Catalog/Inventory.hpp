#pragma once
// The result of one rescan as the rest of the system sees it: the roots, the scan, the catalog,
// the issues, and the lookups by path (the item at a path, the owners of a data item, the issue
// kinds of a file). Immutable once built, so it can be handed between threads freely. The scan's
// records are its one copy of each bundle and data item: the catalog, the map by path and the
// owner lists refer to them, and copies of the inventory share them.

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Catalog/ScanOwners.hpp"
#include "TDCore/Issues/IssueKind.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/InventoryItem.hpp"
#include "TDCore/Records/RecordList.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDCore/Scanning/ScanResult.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace td {

class Inventory {
public:
    /// Builds the maps by path from the four parts.
    Inventory(std::vector<PluginRoot> roots, ScanResult scan, Catalog catalog,
              std::vector<PluginIssue> issues);

    /// Scans `roots` and builds the inventory of what the scan found (names sorted in `order`).
    static Inventory build(std::vector<PluginRoot> roots,
                           const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder());
    /// The inventory of an existing scan of `roots`: the catalog of its plug-ins (names sorted in
    /// `order`) and its issues.
    static Inventory build(std::vector<PluginRoot> roots, ScanResult scan,
                           const text::LocalizedStandardOrder& order = text::LocalizedStandardOrder());

    const std::vector<PluginRoot>& roots() const noexcept { return roots_; }
    const ScanResult& scan() const noexcept { return *scan_; }
    const Catalog& catalog() const noexcept { return catalog_; }
    const std::vector<PluginIssue>& issues() const noexcept { return issues_; }
    /// The owners of every data item and unused data item, by its path (possibly none).
    const TextMap<RecordList>& ownersByDataPath() const noexcept { return ownersByDataPath_; }
    /// The kinds of the issues that name each file.
    const TextMap<IssueKindSet>& issueKindsByPath() const noexcept { return issueKindsByPath_; }
    /// Every bundle record and data item of the scan by the path of its URL; a data item wins
    /// over a bundle at the same path, and within each list the last one wins.
    const TextMap<InventoryItem>& itemsByPath() const noexcept { return itemsByPath_; }
    /// The item at the URL's standardized path, else at its own path; null when there is none.
    const InventoryItem* item(const FileURL& url) const;
    /// The first root whose folder or Unused sibling holds the URL (lexically); null when none does.
    const PluginRoot* root(const FileURL& url) const;
    /// The data items, then unused data items, that `record` owns, in scan order.
    std::vector<DataItem> dataItems(const BundleRecord& record) const;
    /// The stored owners of the item; empty when it was not in the scan.
    const RecordList& owners(const DataItem& item) const;
    /// The kinds of the issues that name the file; empty when none does.
    IssueKindSet issueKinds(const FileURL& url) const;

private:
    Inventory(std::vector<PluginRoot> roots, ScanResult scan, const text::LocalizedStandardOrder& order);
    /// Maps every bundle record by path; returns those that are plug-ins, in scan order.
    std::vector<const BundleRecord*> mapBundles();
    /// Maps the data items (over the bundles at the same paths), their owners and the issues.
    void buildMaps(const DataOwnership::ScanOwners& owners);

    std::vector<PluginRoot> roots_;
    /// Shared by the copies of an inventory; everything below refers into it.
    std::shared_ptr<const ScanResult> scan_;
    Catalog catalog_;
    std::vector<PluginIssue> issues_;
    TextMap<InventoryItem> itemsByPath_;
    TextMap<RecordList> ownersByDataPath_;
    TextMap<IssueKindSet> issueKindsByPath_;
    /// The owned data items of each owner by the path of its URL, in scan order.
    std::unordered_map<std::string_view, std::vector<const DataItem*>> dataItemsByOwner_;
};

} // namespace td
