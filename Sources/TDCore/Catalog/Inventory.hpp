#pragma once
// The result of one rescan as the rest of the system sees it: the roots, the scan, the catalog,
// the issues, and the lookups by path (the item at a path, the owners of a data item, the issue
// kinds of a file). Immutable once built, so it can be handed between threads freely. The scan's
// records are its one copy of each bundle and data item: the catalog, the lookups by path and the
// owner lists refer to them, and copies of the inventory share them. Each distinct path of the
// scan is numbered once, and what the inventory knows of a path lies in arrays by that number.

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ScanOwners.hpp"
#include "TDCore/Issues/IssueKind.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Issues/PluginKeys.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/InventoryItem.hpp"
#include "TDCore/Records/RecordList.hpp"
#include "TDCore/Records/TextIndex.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDCore/Scanning/ScanResult.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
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
    /// Every bundle record and data item of the scan, one per path of a URL, in the order the
    /// paths first come; a data item wins over a bundle at the same path, and within each list
    /// the last one wins.
    const std::vector<InventoryItem>& items() const noexcept { return items_; }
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
    /// Numbers the path of every bundle record and hands the records to `ownership`, the plug-ins
    /// to `catalog` and the scan's plug-in list to `issueKeys` if any, while each record is at
    /// hand; returns the plug-ins in scan order.
    std::vector<const BundleRecord*> mapBundles(CatalogBuilder* catalog, DataOwnership::Index& ownership,
                                                IssueFinder::PluginKeys* issueKeys);
    /// Numbers the paths of the data items (over the bundles at the same paths) and records
    /// their owners, what each owner owns and the issues' kinds.
    void buildMaps(const DataOwnership::ScanOwners& owners);
    /// Numbers the item's path and makes it the path's item.
    std::uint32_t place(std::string_view path, std::size_t hash, InventoryItem item);
    void mapOwnedItems();
    void mapIssueKinds();
    /// How many bundle records the scan has.
    std::size_t bundleCount() const noexcept;
    /// The number of the path of a bundle record of the scan.
    std::uint32_t numberOf(const BundleRecord& record) const;

    std::vector<PluginRoot> roots_;
    /// Shared by the copies of an inventory; everything below refers into it.
    std::shared_ptr<const ScanResult> scan_;
    Catalog catalog_;
    std::vector<PluginIssue> issues_;
    /// The paths of the scan's bundles and data items; the catalog shares their numbers.
    std::shared_ptr<TextIndex> paths_ = std::make_shared<TextIndex>();
    /// By path number: the item, the kinds of the issues that name it, and its owner list's
    /// position in `ownerLists_` (`TextIndex::absent` for a bundle).
    std::vector<InventoryItem> items_;
    std::vector<IssueKindSet> issueKinds_;
    std::vector<std::uint32_t> ownerListOf_;
    std::vector<RecordList> ownerLists_;
    /// The path number of each bundle record: plug-ins, legacy-disabled, then unused bundles.
    std::vector<std::uint32_t> bundleNumbers_;
    /// The data items that the bundles at path number n own are `owned_[ownedStarts_[n]]` up to
    /// `owned_[ownedStarts_[n + 1]]`, in scan order.
    std::vector<std::uint32_t> ownedStarts_;
    std::vector<const DataItem*> owned_;
    /// The kinds of the issues that name files outside the scan (an inventory made of given parts).
    TextMap<IssueKindSet> otherIssueKinds_;
};

} // namespace td
