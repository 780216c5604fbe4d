#include "TDCore/Catalog/Inventory.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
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

const std::vector<BundleRecord>& noRecords() {
    static const std::vector<BundleRecord> empty;
    return empty;
}

} // namespace

Inventory::Inventory(std::vector<PluginRoot> roots, ScanResult scan, Catalog catalog,
                     std::vector<PluginIssue> issues)
    : roots_(std::move(roots)), scan_(std::move(scan)), catalog_(std::move(catalog)),
      issues_(std::move(issues)) {
    buildMaps(DataOwnership::Index(scan_));
}

Inventory::Inventory(std::vector<PluginRoot> roots, ScanResult scan,
                     const text::LocalizedStandardOrder& order)
    : roots_(std::move(roots)), scan_(std::move(scan)) {
    std::vector<BundleRecord> plugins;
    plugins.reserve(scan_.plugins.size() + scan_.legacyDisabled.size() + scan_.unused.size());
    for (const auto* list : {&scan_.plugins, &scan_.legacyDisabled, &scan_.unused}) {
        std::copy_if(list->begin(), list->end(), std::back_inserter(plugins),
                     [](const BundleRecord& record) { return record.isPlugin(); });
    }
    catalog_ = Catalog::build(std::move(plugins), order);
    const DataOwnership::Index owners(scan_);
    issues_ = IssueFinder::find(scan_, catalog_, owners);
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

void Inventory::buildMaps(const DataOwnership::Index& owners) {
    itemsByPath_.reserve(scan_.plugins.size() + scan_.legacyDisabled.size() + scan_.unused.size() +
                         scan_.dataItems.size() + scan_.unusedDataItems.size());
    for (const auto* list : {&scan_.plugins, &scan_.legacyDisabled, &scan_.unused}) {
        for (const auto& record : *list) {
            itemsByPath_.insert_or_assign(record.url.path(), record);
        }
    }
    forEachDataItem(scan_,
                    [&](const DataItem& item) { itemsByPath_.insert_or_assign(item.url.path(), item); });

    ownersByDataPath_.reserve(scan_.dataItems.size() + scan_.unusedDataItems.size());
    forEachDataItem(scan_, [&](const DataItem& item) {
        ownersByDataPath_.insert_or_assign(item.url.path(), owners.owners(item));
    });
    forEachDataItem(scan_, [&](const DataItem& item) {
        for (const auto& owner : this->owners(item)) {
            auto& owned = dataItemsByOwner_[owner.url];
            if (std::find(owned.begin(), owned.end(), item) == owned.end()) {
                owned.push_back(item);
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
    const auto found = dataItemsByOwner_.find(record.url);
    return found != dataItemsByOwner_.end() ? found->second : std::vector<DataItem>{};
}

const std::vector<BundleRecord>& Inventory::owners(const DataItem& item) const {
    const auto found = ownersByDataPath_.find(item.url.path());
    return found != ownersByDataPath_.end() ? found->second : noRecords();
}

IssueKindSet Inventory::issueKinds(const FileURL& url) const {
    const auto found = issueKindsByPath_.find(url.path());
    return found != issueKindsByPath_.end() ? found->second : IssueKindSet{};
}

} // namespace td
