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
    keys_.reserve(records_.size());
    // Scans list a folder's entries together, so the last folder is usually the one.
    Folder* folder = nullptr;
    std::string_view folderOfLast;
    for (std::size_t index = 0; index < records_.size(); ++index) {
        keys_.push_back(ProductNamer::productKey(*records_[index]));
        if (!isLongEnough(keys_.back())) {
            continue;
        }
        const std::string_view path = folderPath(records_[index]->url);
        if (folder == nullptr || folderOfLast != path) {
            folderOfLast = path;
            folder = &folders_[path];
        }
        folder->push_back(index);
    }
    for (auto& [path, entries] : folders_) {
        std::stable_sort(entries.begin(), entries.end(),
                         [&](std::size_t a, std::size_t b) { return keys_[a] < keys_[b]; });
    }
}

std::vector<std::size_t> Index::candidates(const Folder& folder, std::string_view itemKey) const {
    // The run of the keys that begin with the item key's first `length` bytes narrows as the length
    // grows, and the keys equal to those bytes lead it: they are the records whose key the item's
    // key begins with. The last run holds the records whose key begins with the item's key.
    std::vector<std::size_t> found;
    auto first = folder.begin();
    auto last = folder.end();
    for (std::size_t length = shortestKey; length <= itemKey.size() && first != last; ++length) {
        const std::string_view start = itemKey.substr(0, length);
        first = std::partition_point(first, last, [&](std::size_t index) { return keys_[index] < start; });
        last = std::partition_point(first, last,
                                    [&](std::size_t index) { return keys_[index].starts_with(start); });
        for (auto equal = first; equal != last && keys_[*equal].size() == length; ++equal) {
            found.push_back(*equal);
        }
    }
    found.insert(found.end(), first, last);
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
