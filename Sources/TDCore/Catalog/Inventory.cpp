#include "TDCore/Catalog/Inventory.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ScanOwners.hpp"
#include "TDCore/Issues/IssueFinder.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"

#include <algorithm>
#include <iterator>

namespace td {
namespace {

template <class Each>
void forEachDataItem(const ScanResult& scan, Each each) {
    for (const auto& item : scan.dataItems) {
        each(item);
    }
    for (const auto& item : scan.unusedDataItems) {
        each(item);
    }
}

TextMap<IssueKindSet> issueKindsOf(const std::vector<PluginIssue>& issues) {
    TextMap<IssueKindSet> kinds;
    kinds.reserve(issues.size());
    for (const auto& issue : issues) {
        for (const auto& file : issue.files) {
            kinds[file.path()].insert(issue.kind);
        }
    }
    return kinds;
}

const RecordList& noRecords() {
    static const RecordList empty;
    return empty;
}

} // namespace

Inventory::Inventory(std::vector<PluginRoot> roots, ScanResult scan, Catalog catalog,
                     std::vector<PluginIssue> issues)
    : roots_(std::move(roots)), scan_(std::make_shared<const ScanResult>(std::move(scan))),
      catalog_(std::move(catalog)), issues_(std::move(issues)) {
    mapBundles();
    buildMaps(DataOwnership::ScanOwners(*scan_, DataOwnership::Index(*scan_)));
}

Inventory::Inventory(std::vector<PluginRoot> roots, ScanResult scan,
                     const text::LocalizedStandardOrder& order)
    : roots_(std::move(roots)), scan_(std::make_shared<const ScanResult>(std::move(scan))) {
    const ScanResult& scanned = *scan_;
    catalog_ = Catalog::build(RecordList(scan_, mapBundles()), order);
    const DataOwnership::ScanOwners owners(scanned, DataOwnership::Index(scanned));
    issues_ = IssueFinder::find(scanned, catalog_, owners);
    buildMaps(owners);
}

Inventory Inventory::build(std::vector<PluginRoot> roots, const text::LocalizedStandardOrder& order) {
    ScanResult scan = PluginScanner(roots).scan();
    return Inventory(std::move(roots), std::move(scan), order);
}

Inventory Inventory::build(std::vector<PluginRoot> roots, ScanResult scan,
                           const text::LocalizedStandardOrder& order) {
    return Inventory(std::move(roots), std::move(scan), order);
}

std::vector<const BundleRecord*> Inventory::mapBundles() {
    const ScanResult& scan = *scan_;
    const std::size_t bundles = scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size();
    itemsByPath_.reserve(bundles + scan.dataItems.size() + scan.unusedDataItems.size());
    std::vector<const BundleRecord*> plugins;
    plugins.reserve(bundles);
    for (const auto* list : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        for (const auto& record : *list) {
            itemsByPath_.insert_or_assign(record.url.path(), InventoryItem(record));
            if (record.isPlugin()) {
                plugins.push_back(&record);
            }
        }
    }
    return plugins;
}

void Inventory::buildMaps(const DataOwnership::ScanOwners& owners) {
    const ScanResult& scan = *scan_;
    ownersByDataPath_.reserve(scan.dataItems.size() + scan.unusedDataItems.size());
    const auto map = [&](const DataItem& item, const DataOwnership::ScanOwners::Owners& itemOwners) {
        itemsByPath_.insert_or_assign(item.url.path(), InventoryItem(item));
        ownersByDataPath_.insert_or_assign(item.url.path(), RecordList(scan_, itemOwners));
    };
    for (std::size_t position = 0; position < scan.dataItems.size(); ++position) {
        map(scan.dataItems[position], owners.ofData(position));
    }
    for (std::size_t position = 0; position < scan.unusedDataItems.size(); ++position) {
        map(scan.unusedDataItems[position], owners.ofUnusedData(position));
    }
    forEachDataItem(scan, [&](const DataItem& item) {
        for (const auto& owner : this->owners(item)) {
            auto& owned = dataItemsByOwner_[owner.url.path()];
            const auto same = [&](const DataItem* other) { return *other == item; };
            if (std::find_if(owned.begin(), owned.end(), same) == owned.end()) {
                owned.push_back(&item);
            }
        }
    });
    issueKindsByPath_ = issueKindsOf(issues_);
}

const InventoryItem* Inventory::item(const FileURL& url) const {
    if (const auto found = itemsByPath_.find(url.standardized().path()); found != itemsByPath_.end()) {
        return &found->second;
    }
    const auto found = itemsByPath_.find(url.path());
    return found != itemsByPath_.end() ? &found->second : nullptr;
}

const PluginRoot* Inventory::root(const FileURL& url) const {
    for (const auto& root : roots_) {
        if (root.contains(url) || root.containsInUnused(url)) {
            return &root;
        }
    }
    return nullptr;
}

std::vector<DataItem> Inventory::dataItems(const BundleRecord& record) const {
    std::vector<DataItem> out;
    if (const auto found = dataItemsByOwner_.find(record.url.path()); found != dataItemsByOwner_.end()) {
        out.reserve(found->second.size());
        for (const DataItem* item : found->second) {
            out.push_back(*item);
        }
    }
    return out;
}

const RecordList& Inventory::owners(const DataItem& item) const {
    const auto found = ownersByDataPath_.find(item.url.path());
    return found != ownersByDataPath_.end() ? found->second : noRecords();
}

IssueKindSet Inventory::issueKinds(const FileURL& url) const {
    const auto found = issueKindsByPath_.find(url.path());
    return found != issueKindsByPath_.end() ? found->second : IssueKindSet{};
}

} // namespace td
