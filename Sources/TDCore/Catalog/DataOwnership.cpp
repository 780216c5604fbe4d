#include "TDCore/Catalog/DataOwnership.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDPlatform/Prefetch.hpp"

#include <algorithm>

namespace td::DataOwnership {
namespace {

constexpr std::size_t shortestKey = 3;

/// Whether the key has enough user-perceived characters to take part in ownership.
bool isLongEnough(std::string_view key) {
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

/// Asks for the start and the end of the path and the file stem of `record`.
void prefetchNames(const BundleRecord& record) noexcept {
    const std::string& path = record.url.path();
    prefetch(path.data());
    prefetch(path.data() + path.size());
    prefetch(record.fileStem.data());
}

} // namespace

Index::Index(std::size_t records) {
    reserve(records);
}

Index::Index(const std::vector<BundleRecord>& records) {
    std::vector<const BundleRecord*> pointers;
    pointers.reserve(records.size());
    for (const auto& record : records) {
        pointers.push_back(&record);
    }
    build(pointers);
}

Index::Index(const ScanResult& scan) {
    std::vector<const BundleRecord*> pointers;
    pointers.reserve(scan.plugins.size() + scan.legacyDisabled.size() + scan.unused.size());
    for (const auto* list : {&scan.plugins, &scan.legacyDisabled, &scan.unused}) {
        for (const auto& record : *list) {
            pointers.push_back(&record);
        }
    }
    build(pointers);
}

void Index::build(const std::vector<const BundleRecord*>& records) {
    // Each record is read once, in input order, and what the lookups need is copied into flat
    // arrays. The names of a record a few ahead are asked for early: their strings are scattered
    // over the heap, and working out a key takes about as long as fetching them.
    constexpr std::size_t lookAhead = 8;
    reserve(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (index + lookAhead < records.size()) {
            prefetchNames(*records[index + lookAhead]);
        }
        add(*records[index], ProductNamer::productKey(*records[index]));
    }
    finish();
}

void Index::reserve(std::size_t records) {
    constexpr std::size_t typicalKey = 16;
    records_.reserve(records);
    entries_.reserve(records);
    keys_.reserve(records * typicalKey);
}

void Index::add(const BundleRecord& record, std::string_view productKey) {
    const std::size_t index = records_.size();
    records_.push_back(&record);
    if (!isLongEnough(productKey)) {
        return;
    }
    const std::string_view path = folderPath(record.url);
    if (lastFolder_ == TextNumbers::none || lastFolderPath_ != path) {
        lastFolderPath_ = path;
        lastFolder_ = folders_.add(path);
    }
    entries_.push_back({TextHead(productKey), static_cast<std::uint32_t>(lastFolder_),
                        static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(keys_.size()),
                        static_cast<std::uint32_t>(productKey.size())});
    keys_.append(productKey);
}

void Index::finish() {
    sortByFolderAndKey();
}

void Index::sortByFolderAndKey() {
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) {
            return a.folder < b.folder;
        }
        const auto order = TextHead::compare(keyOf(a), a.head, keyOf(b), b.head);
        return order != 0 ? order < 0 : a.record < b.record;
    });
    folderStarts_.assign(folders_.size() + 1, 0);
    for (const Entry& entry : entries_) {
        ++folderStarts_[entry.folder + 1];
    }
    for (std::size_t folder = 1; folder < folderStarts_.size(); ++folder) {
        folderStarts_[folder] += folderStarts_[folder - 1];
    }
}

void Index::appendCandidates(std::size_t folder, std::string_view itemKey,
                             std::vector<std::uint32_t>& out) const {
    // The run of the keys that begin with the item key's first `length` bytes narrows as the length
    // grows, and the keys equal to those bytes lead it: they are the records whose key the item's
    // key begins with. The last run holds the records whose key begins with the item's key (those
    // equal to it included, so they are taken from there).
    auto first = entries_.begin() + folderStarts_[folder];
    auto last = entries_.begin() + folderStarts_[folder + 1];
    for (std::size_t length = shortestKey; length <= itemKey.size() && first != last; ++length) {
        const std::string_view start = itemKey.substr(0, length);
        const TextHead head(start);
        first = std::partition_point(first, last, [&](const Entry& entry) {
            return TextHead::compare(keyOf(entry), entry.head, start, head) < 0;
        });
        last = std::partition_point(first, last, [&](const Entry& entry) {
            return TextHead::beginsWith(keyOf(entry), entry.head, start, head);
        });
        for (auto equal = first; length < itemKey.size() && equal != last && equal->keyLength == length;
             ++equal) {
            out.push_back(equal->record);
        }
    }
    for (; first != last; ++first) {
        out.push_back(first->record);
    }
}

std::vector<const BundleRecord*> Index::owners(const DataItem& item) const {
    std::vector<const BundleRecord*> out;
    appendOwners(item, out);
    return out;
}

void Index::appendOwners(const DataItem& item, std::vector<const BundleRecord*>& out) const {
    const std::string itemKey = ProductNamer::nameKey(item.stem());
    if (!isLongEnough(itemKey)) {
        return;
    }
    const std::uint32_t folder = folders_.find(folderPath(item.url));
    if (folder == TextNumbers::none) {
        return;
    }
    std::vector<std::uint32_t> found;
    appendCandidates(folder, itemKey, found);
    // By path; records whose paths are equal text stay in input order.
    if (found.size() > 1) {
        std::sort(found.begin(), found.end(), [&](std::uint32_t a, std::uint32_t b) {
            const auto order = text::plainCompare(records_[a]->url.path(), records_[b]->url.path());
            return order != 0 ? order < 0 : a < b;
        });
    }
    for (const std::uint32_t index : found) {
        out.push_back(records_[index]);
    }
}

std::vector<const BundleRecord*> owners(const DataItem& item, const std::vector<BundleRecord>& records) {
    return Index(records).owners(item);
}

} // namespace td::DataOwnership
