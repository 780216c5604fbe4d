/*
 * Turns one scan into arrays indexed by path number and answers lookups from them. Both
 * constructors first run `mapBundles`, which numbers the bundle paths and feeds the ownership
 * index, then `buildMaps`, which adds the data items, their owners, the reverse map from owner to
 * items, and the issue kinds. That order matters: owners can be resolved only after the ownership
 * index is finished, and the issues must be in place before their kinds are mapped. A lookup finds
 * a path's number in `paths_` and reads the matching array slot.
 */
#include "TDCore/Catalog/Inventory.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/ScanOwners.hpp"
#include "TDCore/Issues/IssueFinder.hpp"
#include "TDCore/Records/HashGroups.hpp"
#include "TDCore/Scanning/PluginScanner.hpp"

#include <algorithm>
#include <iterator>

namespace td {
namespace {

// `owners` returns a reference, so its empty answer needs an object that outlives the call.
const RecordList& noRecords() {
    static const RecordList empty;
    return empty;
}

/// Calls `visit(position, hash)` for each of `items` in order with the hash of its path: each path is
/// hashed an item ahead, and its slot in `paths` asked for while the item before it is worked on,
/// so that the index's misses overlap that work.
template <class Item, class Visit>
void walkHashedAhead(const TextIndex& paths, const std::vector<Item>& items, Visit visit) {
    const auto hashOf = [&](std::size_t position) { return TextIndex::hashOf(items[position].url.path()); };
    // An empty list has no item 0 to hash; the loop then never runs and the 0 goes unused.
    std::size_t next = items.empty() ? 0 : hashOf(0);
    for (std::size_t position = 0; position < items.size(); ++position) {
        const std::size_t hash = next;
        if (position + 1 < items.size()) {
            next = hashOf(position + 1);
            paths.prefetch(next);
        }
        visit(position, hash);
    }
}

} // namespace

Inventory::Inventory(std::vector<PluginRoot> roots, ScanResult scan, Catalog catalog,
                     std::vector<PluginIssue> issues)
    : roots_(std::move(roots)), scan_(std::make_shared<const ScanResult>(std::move(scan))),
      catalog_(std::move(catalog)), issues_(std::move(issues)) {
    // The catalog and issues are given, so nothing collects for them here and the returned plug-in
    // list is dropped. The ownership index is still needed to resolve the owners of the data
    // items.
    DataOwnership::Index ownership(bundleCount());
    mapBundles(nullptr, ownership, nullptr);
    buildMaps(DataOwnership::ScanOwners(*scan_, ownership));
}

Inventory::Inventory(std::vector<PluginRoot> roots, ScanResult scan,
                     const text::LocalizedStandardOrder& order)
    : roots_(std::move(roots)), scan_(std::make_shared<const ScanResult>(std::move(scan))) {
    const ScanResult& scanned = *scan_;
    // The builder gets the same path index that `mapBundles` fills, so the numbers passed to it
    // are also valid in the finished catalog.
    CatalogBuilder catalog(bundleCount(), paths_);
    DataOwnership::Index ownership(bundleCount());
    IssueFinder::PluginKeys issueKeys(scanned.plugins);
    auto plugins = mapBundles(&catalog, ownership, &issueKeys);
    // The plug-in pointers refer into `*scan_`, and the record list takes `scan_` along with them.
    // The builder is spent after this call.
    catalog_ = std::move(catalog).finish(RecordList(scan_, std::move(plugins)), order);
    const DataOwnership::ScanOwners owners(scanned, ownership);
    // This has to come before `buildMaps`, whose last step reads `issues_`.
    issues_ = IssueFinder::find(scanned, catalog_, owners, issueKeys);
    buildMaps(owners);
}

Inventory Inventory::build(std::vector<PluginRoot> roots, const text::LocalizedStandardOrder& order) {
    // The scan reads `roots` before the next statement moves them away.
    ScanResult scan = PluginScanner(roots).scan();
    return Inventory(std::move(roots), std::move(scan), order);
}

Inventory Inventory::build(std::vector<PluginRoot> roots, ScanResult scan,
                           const text::LocalizedStandardOrder& order) {
    return Inventory(std::move(roots), std::move(scan), order);
}

std::uint32_t Inventory::place(std::string_view path, std::size_t hash, InventoryItem item) {
    // A new path's number must be the next index of `items_`, which is why a new path appends. A
    // known path overwrites its slot: if A is 0 and B is 1, a later item at A replaces `items_[0]`
    // and 0 is returned.
    const auto [number, isNew] = paths_->insert(path, hash);
    if (isNew) {
        items_.push_back(item);
    } else {
        items_[number] = item;
    }
    return number;
}

std::vector<const BundleRecord*> Inventory::mapBundles(CatalogBuilder* catalog,
                                                       DataOwnership::Index& ownership,
                                                       IssueFinder::PluginKeys* issueKeys) {
    const ScanResult& scan = *scan_;
    const std::size_t bundles = bundleCount();
    // An upper bound, since records that share a path also share a slot.
    const std::size_t items = bundles + scan.dataItems.size() + scan.unusedDataItems.size();
    paths_->reserve(items);
    items_.reserve(items);
    bundleNumbers_.reserve(bundles);
    std::vector<const BundleRecord*> plugins;
    plugins.reserve(bundles);
    // `numberOf` walks these three lists in the same order to find a record's slot in
    // `bundleNumbers_`, so the two must change together.
    for (const auto* list : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        walkHashedAhead(*paths_, *list, [&](std::size_t position, std::size_t pathHash) {
            const BundleRecord& record = (*list)[position];
            const std::uint32_t number = place(record.url.path(), pathHash, InventoryItem(record));
            // Pushed once for each record, even when its path is already numbered, so that the
            // index stays the record's position across the three lists.
            bundleNumbers_.push_back(number);
            const std::string productKey = ProductNamer::productKey(record);
            ownership.add(record, productKey);
            if (issueKeys != nullptr && list == &scan.plugins) {
                issueKeys->add(record);
            }
            // Other bundles keep their number and their place in the ownership index, but stay out
            // of the catalog.
            if (record.isPlugin()) {
                plugins.push_back(&record);
                if (catalog != nullptr) {
                    catalog->add(record, number, productKey);
                }
            }
        });
    }
    ownership.finish();
    return plugins;
}

// Counts records, not distinct paths, so it can exceed the number of bundle paths.
std::size_t Inventory::bundleCount() const noexcept {
    return scan_->plugins.size() + scan_->legacyDisabled.size() + scan_->unused.size();
}

std::uint32_t Inventory::numberOf(const BundleRecord& record) const {
    const ScanResult& scan = *scan_;
    std::size_t position = 0;
    for (const auto* list : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        // A record that lies inside one of the scan's lists gets its number from its address,
        // without hashing its path. With 3 plug-ins, the second legacy-disabled record is at 3 + 1
        // = 4. A copy from elsewhere falls through to the path lookup, which may give
        // `TextIndex::absent`.
        if (!list->empty() && &record >= &list->front() && &record <= &list->back()) {
            return bundleNumbers_[position + static_cast<std::size_t>(&record - list->data())];
        }
        position += list->size();
    }
    return paths_->find(record.url.path());
}

void Inventory::buildMaps(const DataOwnership::ScanOwners& owners) {
    const ScanResult& scan = *scan_;
    const std::size_t dataItems = scan.dataItems.size() + scan.unusedDataItems.size();
    ownerLists_.reserve(dataItems);
    // Room for a number for each data item; what the data items leave unused goes below.
    ownerListOf_.assign(items_.size() + dataItems, TextIndex::absent);
    // Each item's owner list is a slice of one list of all items' owners.
    const DataOwnership::ScanOwners::Owners all = owners.all();
    const RecordList allOwners(scan_, {all.begin(), all.end()});
    const auto map = [&](const DataItem& item, std::size_t pathHash,
                         const DataOwnership::ScanOwners::Owners& itemOwners) {
        const std::uint32_t number = place(item.url.path(), pathHash, InventoryItem(item));
        // The slice is given by offset and length: owners that start at the third entry of `all`
        // and number two become offset 2, length 2. This needs `itemOwners` to point into `all`.
        RecordList list(allOwners, static_cast<std::size_t>(itemOwners.data() - all.data()),
                        itemOwners.size());
        // A second data item at the same path replaces the first one's owners, just as `place`
        // replaces the item, so the two stay in step.
        if (ownerListOf_[number] == TextIndex::absent) {
            ownerListOf_[number] = static_cast<std::uint32_t>(ownerLists_.size());
            ownerLists_.push_back(std::move(list));
        } else {
            ownerLists_[ownerListOf_[number]] = std::move(list);
        }
    };
    walkHashedAhead(*paths_, scan.dataItems, [&](std::size_t position, std::size_t pathHash) {
        map(scan.dataItems[position], pathHash, owners.ofData(position));
    });
    walkHashedAhead(*paths_, scan.unusedDataItems, [&](std::size_t position, std::size_t pathHash) {
        map(scan.unusedDataItems[position], pathHash, owners.ofUnusedData(position));
    });
    // With 10 bundle paths and 4 data items, one at a known path, 14 slots were made but only 13
    // items exist; the spare one is cut off here.
    ownerListOf_.resize(items_.size());
    // Reads the owner lists back through `owners`, so they must be complete by now.
    mapOwnedItems();
    mapIssueKinds();
}

void Inventory::mapOwnedItems() {
    // Each (owner, data item) pair in scan order, then grouped by owner.
    const ScanResult& scan = *scan_;
    std::vector<std::pair<std::uint32_t, const DataItem*>> pairs;
    for (const auto* list : {&scan.dataItems, &scan.unusedDataItems}) {
        for (const auto& item : *list) {
            for (const auto& owner : owners(item)) {
                pairs.emplace_back(numberOf(owner), &item);
            }
        }
    }
    // The groups hold positions in `pairs`, keyed by the owner's path number, so bundles at one
    // path share a group.
    const auto byOwner =
        HashGroups::byKey(items_.size(), pairs.size(), [&](std::size_t pair) { return pairs[pair].first; });
    // An owner owns each item once, however many equal items the scan lists.
    ownedStarts_.assign(items_.size() + 1, 0);
    owned_.reserve(pairs.size());
    for (std::size_t number = 0; number < items_.size(); ++number) {
        // Marks where this owner's run begins; duplicates are looked for only from here on, since
        // another owner may hold the same item.
        const auto first = owned_.size();
        for (auto pair = byOwner.begin(number); pair != byOwner.end(number); ++pair) {
            const DataItem* item = pairs[*pair].second;
            const auto same = [&](const DataItem* other) { return *other == *item; };
            if (std::none_of(owned_.begin() + static_cast<std::ptrdiff_t>(first), owned_.end(), same)) {
                owned_.push_back(item);
            }
        }
        // The end of one run is the start of the next, so an owner of nothing gets an empty range.
        // Owners with 2, 0 and 1 items give the starts 0, 2, 2, 3.
        ownedStarts_[number + 1] = static_cast<std::uint32_t>(owned_.size());
    }
}

void Inventory::mapIssueKinds() {
    issueKinds_.assign(items_.size(), IssueKindSet{});
    for (const auto& issue : issues_) {
        for (const auto& file : issue.files) {
            // Only the chosen branch below is evaluated, so `otherIssueKinds_` gains an entry just
            // for a path without a number.
            const std::uint32_t number = paths_->find(file.path());
            (number != TextIndex::absent ? issueKinds_[number] : otherIssueKinds_[file.path()])
                .insert(issue.kind);
        }
    }
}

const InventoryItem* Inventory::item(const FileURL& url) const {
    std::uint32_t number = paths_->find(url.standardized().path());
    if (number == TextIndex::absent) {
        // The scan's paths are numbered as they stand, so one that is not in standardized form is
        // found only by this second try.
        number = paths_->find(url.path());
    }
    return number != TextIndex::absent ? &items_[number] : nullptr;
}

const PluginRoot* Inventory::root(const FileURL& url) const {
    // Where roots overlap, their order in `roots_` decides.
    for (const auto& root : roots_) {
        if (root.contains(url) || root.containsInUnused(url)) {
            return &root;
        }
    }
    return nullptr;
}

std::vector<DataItem> Inventory::dataItems(const BundleRecord& record) const {
    std::vector<DataItem> out;
    // Goes by path rather than by address, so a copy of a record works too. The result holds
    // copies of the items.
    const std::uint32_t number = paths_->find(record.url.path());
    if (number != TextIndex::absent && number + 1 < ownedStarts_.size()) {
        for (std::uint32_t entry = ownedStarts_[number]; entry < ownedStarts_[number + 1]; ++entry) {
            out.push_back(*owned_[entry]);
        }
    }
    return out;
}

const RecordList& Inventory::owners(const DataItem& item) const {
    const std::uint32_t number = paths_->find(item.url.path());
    // A bundle's path has a number but no owner list, which the last test catches.
    if (number == TextIndex::absent || number >= ownerListOf_.size() ||
        ownerListOf_[number] == TextIndex::absent) {
        return noRecords();
    }
    return ownerLists_[ownerListOf_[number]];
}

IssueKindSet Inventory::issueKinds(const FileURL& url) const {
    // Uses the path as it stands, as `mapIssueKinds` does; unlike `item`, it does not try the
    // standardized form.
    const std::uint32_t number = paths_->find(url.path());
    if (number != TextIndex::absent && number < issueKinds_.size()) {
        return issueKinds_[number];
    }
    const auto found = otherIssueKinds_.find(url.path());
    return found != otherIssueKinds_.end() ? found->second : IssueKindSet{};
}

} // namespace td
