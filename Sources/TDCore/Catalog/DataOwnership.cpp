#include "TDCore/Catalog/DataOwnership.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"

#include <algorithm>

namespace td::DataOwnership {
namespace {

constexpr std::size_t shortestKey = 3;

/// Whether the key has enough user-perceived characters to take part in ownership.
bool isLongEnough(const std::string& key) {
    if (key.size() < shortestKey) {
        return false;
    }
    return text::isASCII(key) || text::characters(key).size() >= shortestKey;
}

/// The path of the folder that holds `url`, as `FileURL::parent` gives it, without a copy.
std::string_view folderPath(const FileURL& url) {
    const std::string_view path = url.path();
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string_view::npos ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

Index::Index(const std::vector<BundleRecord>& records) {
    records_.reserve(records.size());
    for (const auto& record : records) {
        records_.push_back(&record);
    }
    build();
}

Index::Index(const ScanResult& scan) {
    records_.reserve(scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size());
    for (const auto* list : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        for (const auto& record : *list) {
            records_.push_back(&record);
        }
    }
    build();
}

void Index::build() {
    // Keys first, and the size of every folder's tables, so that no table grows as it fills.
    keys_.reserve(records_.size());
    TextMap<std::size_t> sizes;
    for (const BundleRecord* record : records_) {
        keys_.push_back(ProductNamer::productKey(*record));
        if (!isLongEnough(keys_.back())) {
            continue;
        }
        const std::string_view path = folderPath(record->url);
        if (const auto found = sizes.find(path); found != sizes.end()) {
            ++found->second;
        } else {
            sizes.emplace(std::string(path), 1);
        }
    }
    folders_.reserve(sizes.size());
    for (const auto& [path, size] : sizes) {
        Folder& folder = folders_[path];
        folder.byKey.reserve(size);
        folder.sortedByKey.reserve(size);
    }
    // Scans list a folder's entries together, so the last folder is usually the one.
    Folder* folder = nullptr;
    std::string_view folderOfLast;
    for (std::size_t index = 0; index < records_.size(); ++index) {
        if (!isLongEnough(keys_[index])) {
            continue;
        }
        const std::string_view path = folderPath(records_[index]->url);
        if (folder == nullptr || folderOfLast != path) {
            folderOfLast = path;
            folder = &folders_.find(path)->second;
        }
        folder->byKey[keys_[index]].push_back(index);
        folder->sortedByKey.push_back(index);
    }
    for (auto& [path, entries] : folders_) {
        std::stable_sort(entries.sortedByKey.begin(), entries.sortedByKey.end(),
                         [&](std::size_t a, std::size_t b) { return keys_[a] < keys_[b]; });
    }
}

std::vector<std::size_t> Index::candidates(const Folder& folder, const std::string& itemKey) const {
    std::vector<std::size_t> found;
    // Records whose key the item's key begins with (equal keys included).
    for (std::size_t length = shortestKey; length <= itemKey.size(); ++length) {
        const auto entry = folder.byKey.find(std::string_view(itemKey).substr(0, length));
        if (entry != folder.byKey.end()) {
            found.insert(found.end(), entry->second.begin(), entry->second.end());
        }
    }
    // Records whose key begins with the item's key: one run of the keys in byte order.
    auto run =
        std::lower_bound(folder.sortedByKey.begin(), folder.sortedByKey.end(), itemKey,
                         [&](std::size_t index, const std::string& key) { return keys_[index] < key; });
    for (; run != folder.sortedByKey.end() && keys_[*run].starts_with(itemKey); ++run) {
        found.push_back(*run);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<const BundleRecord*> Index::owners(const DataItem& item) const {
    std::vector<const BundleRecord*> out;
    const std::string itemKey = ProductNamer::nameKey(item.stem());
    if (!isLongEnough(itemKey)) {
        return out;
    }
    const auto folder = folders_.find(folderPath(item.url));
    if (folder == folders_.end()) {
        return out;
    }
    for (const std::size_t index : candidates(folder->second, itemKey)) {
        out.push_back(records_[index]);
    }
    std::stable_sort(out.begin(), out.end(), [](const BundleRecord* a, const BundleRecord* b) {
        return text::plainLess(a->url.path(), b->url.path());
    });
    return out;
}

std::vector<const BundleRecord*> owners(const DataItem& item, const std::vector<BundleRecord>& records) {
    return Index(records).owners(item);
}

} // namespace td::DataOwnership
