#include "TDCore/Issues/IssueFinder.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Records/RepeatedHashGroups.hpp"
#include "TDPlatform/Prefetch.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace td::IssueFinder {
namespace {

struct Dated {
    const BundleRecord* record;
    std::optional<Version> version;
};

/// Whether `a` comes before `b`: the higher version, then having a version, then system scope,
/// then the lower path.
bool newer(const Dated& a, const Dated& b) {
    if (a.version && b.version && *a.version != *b.version) {
        return *a.version > *b.version;
    }
    if (a.version.has_value() != b.version.has_value()) {
        return a.version.has_value();
    }
    if (a.record->scope != b.record->scope) {
        return a.record->scope == RootScope::system;
    }
    return text::plainLess(a.record->url.path(), b.record->url.path());
}

template <class Records>
std::vector<FileURL> newestFirstOf(const Records& records) {
    std::vector<Dated> dated;
    dated.reserve(records.size());
    for (const BundleRecord* record : records) {
        dated.push_back({record, record->version()});
    }
    std::stable_sort(dated.begin(), dated.end(), newer);
    std::vector<FileURL> out;
    out.reserve(dated.size());
    for (const auto& entry : dated) {
        out.push_back(entry.record->url);
    }
    return out;
}

bool pathsPrecede(const PluginIssue& a, const PluginIssue& b) {
    return std::lexicographical_compare(
        a.files.begin(), a.files.end(), b.files.begin(), b.files.end(),
        [](const FileURL& x, const FileURL& y) { return text::plainLess(x.path(), y.path()); });
}

/// A key of a few texts kept elsewhere (and a tag telling what they are), equal to another when
/// the tags are and every text is equal to the other's under canonical equivalence.
struct TextsKey {
    int tag = 0;
    std::array<std::string_view, 3> texts;
};

std::size_t mixed(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U));
}

/// The hash kept of each key: half the bits, which keep chance meetings among a scan's keys rare.
std::uint32_t folded(std::size_t hash) {
    return static_cast<std::uint32_t>(hash ^ (hash >> 32U));
}

std::uint32_t hashOf(const TextsKey& key) {
    const TextHash hash;
    std::size_t seed = static_cast<std::size_t>(key.tag);
    for (const std::string_view text : key.texts) {
        seed = mixed(seed, hash(text));
    }
    return folded(seed);
}

bool operator==(const TextsKey& a, const TextsKey& b) {
    const TextEqual equal;
    return a.tag == b.tag && equal(a.texts[0], b.texts[0]) && equal(a.texts[1], b.texts[1]) &&
           equal(a.texts[2], b.texts[2]);
}

/// How many plug-in ID keys the record carries: its Audio Unit component IDs (Audio Unit bundles
/// only), then its VST3 class IDs.
std::size_t idKeyCount(const BundleRecord& record) {
    const std::size_t components = record.format == PluginFormat::au ? record.auComponents.size() : 0;
    return components + record.vst3ClassIDs.size();
}

/// The record's plug-in ID key at `part`, below `idKeyCount(record)`. The key refers to the record.
TextsKey idKey(const BundleRecord& record, std::size_t part) {
    constexpr int auComponent = 0;
    constexpr int vst3Class = 1;
    const std::size_t components = record.format == PluginFormat::au ? record.auComponents.size() : 0;
    if (part < components) {
        const AUComponentID& component = record.auComponents[part];
        return {auComponent, {component.type, component.subtype, component.manufacturer}};
    }
    return {vst3Class, {record.vst3ClassIDs[part - components], {}, {}}};
}

/// A set of file URLs in a canonical form: the paths sorted, joined.
std::string fileSetKey(const std::vector<const BundleRecord*>& records) {
    std::vector<std::string_view> paths;
    paths.reserve(records.size());
    for (const auto* record : records) {
        paths.push_back(record->url.path());
    }
    std::sort(paths.begin(), paths.end());
    std::string key;
    for (const auto path : paths) {
        key += std::to_string(path.size());
        key += ':';
        key += path;
    }
    return key;
}

/// Which installed-twice issues hold each file.
class InstalledTwiceFiles {
public:
    /// The issues must outlive this: the files are kept by path.
    explicit InstalledTwiceFiles(const std::vector<PluginIssue>& issues) {
        for (std::size_t i = 0; i < issues.size(); ++i) {
            for (const auto& file : issues[i].files) {
                auto& holders = issuesByPath_[file.path()];
                if (holders.empty() || holders.back() != i) {
                    holders.push_back(i);
                }
            }
        }
    }

    /// Whether one issue holds every one of the files.
    bool coverAll(const std::vector<const BundleRecord*>& records) const {
        const auto first = issuesByPath_.find(records.front()->url.path());
        if (first == issuesByPath_.end()) {
            return false;
        }
        return std::any_of(first->second.begin(), first->second.end(), [&](std::size_t issue) {
            return std::all_of(records.begin(), records.end(), [&](const BundleRecord* record) {
                const auto found = issuesByPath_.find(record->url.path());
                return found != issuesByPath_.end() &&
                       std::find(found->second.begin(), found->second.end(), issue) != found->second.end();
            });
        });
    }

private:
    std::unordered_map<std::string_view, std::vector<std::size_t>> issuesByPath_;
};

/// Keeps the records, one per distinct URL, in order. The lists are short: a plug-in ID is carried
/// by a few files at most.
void keepDistinctByURL(std::vector<const BundleRecord*>& records) {
    const auto begin = records.begin();
    auto kept = begin;
    for (auto record = begin; record != records.end(); ++record) {
        const auto sameURL = [&](const BundleRecord* other) { return other->url == (*record)->url; };
        if (std::none_of(begin, kept, sameURL)) {
            *kept++ = *record;
        }
    }
    records.erase(kept, records.end());
}

using Records = std::vector<const BundleRecord*>;

Records pointersTo(const std::vector<BundleRecord>& records) {
    Records out;
    out.reserve(records.size());
    for (const auto& record : records) {
        out.push_back(&record);
    }
    return out;
}

void appendSingleFileIssues(std::vector<PluginIssue>& issues, IssueKind kind, const Records& records) {
    for (const BundleRecord* record : records) {
        issues.push_back({kind, {record->url}});
    }
}

/// The position of a record in the records walked, kept in place of a pointer to halve the arrays.
std::uint32_t positionOf(const BundleRecord& record, const std::vector<BundleRecord>& records) {
    return static_cast<std::uint32_t>(&record - records.data());
}

/// The vendors of files walked in the order of the catalog's input, each named by a small number:
/// the position of its brand where the file is the next one of that input, else a vendor looked
/// up by path and kept here. Each brand's hash is taken once.
class VendorWalk {
public:
    explicit VendorWalk(const Catalog& catalog) : catalog_(catalog) {
        const TextHash hash;
        brands_.reserve(catalog.brands.size());
        for (const auto& brand : catalog.brands) {
            brands_.push_back({hash(brand.id), brand.id == VendorResolver::unknown});
        }
    }

    /// The number of the file's vendor; none when the vendor is unknown.
    std::optional<std::uint32_t> vendor(const BundleRecord& record) {
        const auto& inputs = catalog_.brandOfInput;
        if (next_ < inputs.size() && inputs[next_].first == &record) {
            const std::size_t brand = inputs[next_++].second;
            return brands_[brand].unknown ? std::nullopt : std::optional(static_cast<std::uint32_t>(brand));
        }
        std::string vendor(catalog_.vendorKey(record));
        if (vendor == VendorResolver::unknown) {
            return std::nullopt;
        }
        lookedUp_.push_back({TextHash{}(vendor), std::move(vendor)});
        return static_cast<std::uint32_t>(brands_.size() + lookedUp_.size() - 1);
    }

    std::string_view text(std::uint32_t vendor) const {
        return vendor < brands_.size() ? std::string_view(catalog_.brands[vendor].id)
                                       : std::string_view(lookedUp_[vendor - brands_.size()].text);
    }

    std::size_t hash(std::uint32_t vendor) const {
        return vendor < brands_.size() ? brands_[vendor].hash : lookedUp_[vendor - brands_.size()].hash;
    }

private:
    struct BrandVendor {
        std::size_t hash;
        bool unknown;
    };
    struct LookedUp {
        std::size_t hash;
        std::string text;
    };

    const Catalog& catalog_;
    std::size_t next_ = 0;
    std::vector<BrandVendor> brands_;
    std::vector<LookedUp> lookedUp_;
};

/// The files of one format, vendor and name key, gathered one record at a time. Only a hash and
/// two small numbers are kept per file; the keys are taken again for the files whose hashes meet.
class InstalledTwiceKeys {
public:
    InstalledTwiceKeys(const std::vector<BundleRecord>& records, const Catalog& catalog)
        : records_(records), vendors_(catalog) {
        hashes_.reserve(records.size());
        files_.reserve(records.size());
    }

    void add(const BundleRecord& record) {
        if (record.fileStem.starts_with("WaveShell")) {
            return;
        }
        const auto vendor = vendors_.vendor(record);
        if (!vendor) {
            return;
        }
        ProductNamer::nameKey(record.fileStem, name_);
        const std::size_t seed = mixed(static_cast<std::size_t>(record.format), vendors_.hash(*vendor));
        hashes_.push_back(folded(mixed(seed, std::hash<std::string_view>{}(name_))));
        files_.push_back({positionOf(record, records_), *vendor});
    }

    std::vector<PluginIssue> issues() const {
        std::string first;
        std::string second;
        const auto equal = [&](std::size_t a, std::size_t b) {
            const BundleRecord& x = records_[files_[a].record];
            const BundleRecord& y = records_[files_[b].record];
            if (x.format != y.format ||
                !TextEqual{}(vendors_.text(files_[a].vendor), vendors_.text(files_[b].vendor))) {
                return false;
            }
            // Name keys are composed, so canonically equal keys are equal bytes.
            ProductNamer::nameKey(x.fileStem, first);
            ProductNamer::nameKey(y.fileStem, second);
            return first == second;
        };
        const auto groups = repeatedHashGroups(hashes_, equal);
        std::vector<PluginIssue> issues;
        issues.reserve(groups.size());
        Records members;
        for (std::size_t group = 0; group < groups.size(); ++group) {
            members.clear();
            for (auto file = groups.begin(group); file != groups.end(group); ++file) {
                members.push_back(&records_[files_[*file].record]);
            }
            issues.push_back({IssueKind::installedTwice, newestFirstOf(members)});
        }
        std::stable_sort(issues.begin(), issues.end(), [](const PluginIssue& a, const PluginIssue& b) {
            return text::plainLess(a.files.front().path(), b.files.front().path());
        });
        return issues;
    }

private:
    struct File {
        std::uint32_t record;
        std::uint32_t vendor;
    };

    const std::vector<BundleRecord>& records_;
    VendorWalk vendors_;
    std::vector<std::uint32_t> hashes_;
    std::vector<File> files_;
    /// The name key of the record at hand; its storage serves record after record.
    std::string name_;
};

/// The files that carry each plug-in ID, gathered one record at a time. Only a hash and two small
/// numbers are kept per ID; the IDs are read again for the ones whose hashes meet.
class PluginIDKeys {
public:
    explicit PluginIDKeys(const std::vector<BundleRecord>& records) : records_(records) {
        hashes_.reserve(2 * records.size());
        ids_.reserve(2 * records.size());
    }

    void add(const BundleRecord& record) {
        const std::uint32_t position = positionOf(record, records_);
        const std::size_t count = idKeyCount(record);
        for (std::size_t part = 0; part < count; ++part) {
            hashes_.push_back(hashOf(idKey(record, part)));
            ids_.push_back({position, static_cast<std::uint32_t>(part)});
        }
    }

    std::vector<PluginIssue> issues(const std::vector<PluginIssue>& excluding) const {
        const auto keyAt = [&](std::size_t id) { return idKey(records_[ids_[id].record], ids_[id].part); };
        const auto groups =
            repeatedHashGroups(hashes_, [&](std::size_t a, std::size_t b) { return keyAt(a) == keyAt(b); });
        const InstalledTwiceFiles installedTwiceFiles(excluding);
        std::unordered_set<std::string> reported;
        std::vector<PluginIssue> issues;
        Records carriers;
        for (std::size_t group = 0; group < groups.size(); ++group) {
            carriers.clear();
            for (auto id = groups.begin(group); id != groups.end(group); ++id) {
                carriers.push_back(&records_[ids_[*id].record]);
            }
            keepDistinctByURL(carriers);
            if (carriers.size() < 2 || installedTwiceFiles.coverAll(carriers)) {
                continue;
            }
            if (!reported.insert(fileSetKey(carriers)).second) {
                continue;
            }
            issues.push_back({IssueKind::samePluginID, newestFirstOf(carriers)});
        }
        std::stable_sort(issues.begin(), issues.end(), pathsPrecede);
        return issues;
    }

private:
    struct ID {
        std::uint32_t record;
        std::uint32_t part;
    };

    const std::vector<BundleRecord>& records_;
    std::vector<std::uint32_t> hashes_;
    std::vector<ID> ids_;
};

/// Starts loading what the walk over the records reads of them on the heap, some records ahead of
/// `position`: the file stems and the arrays of IDs, then, once those arrays are in, the class ID
/// strings they point to. Without it the walk waits for each of these in turn. Always inlined: the
/// compiler takes a function that only gives hints for one without effects and drops its calls.
[[gnu::always_inline]] inline void readAhead(const std::vector<BundleRecord>& records, std::size_t position) {
    constexpr std::size_t arraysAhead = 10;
    constexpr std::size_t stringsAhead = 3;
    if (position + arraysAhead < records.size()) {
        const BundleRecord& record = records[position + arraysAhead];
        prefetch(record.fileStem.data());
        prefetch(record.auComponents.data());
        prefetch(record.vst3ClassIDs.data());
    }
    if (position + stringsAhead < records.size()) {
        for (const auto& classID : records[position + stringsAhead].vst3ClassIDs) {
            prefetch(classID.data());
        }
    }
}

} // namespace

std::vector<FileURL> newestFirst(const std::vector<BundleRecord>& records) {
    return newestFirstOf(pointersTo(records));
}

std::vector<PluginIssue> installedTwice(const std::vector<BundleRecord>& records, const Catalog& catalog) {
    InstalledTwiceKeys keys(records, catalog);
    for (const auto& record : records) {
        keys.add(record);
    }
    return keys.issues();
}

std::vector<PluginIssue> samePluginID(const std::vector<BundleRecord>& records,
                                      const std::vector<PluginIssue>& excluding) {
    PluginIDKeys keys(records);
    for (const auto& record : records) {
        keys.add(record);
    }
    return keys.issues(excluding);
}

std::vector<PluginIssue> orphanData(const ScanResult& scan) {
    return orphanData(scan, DataOwnership::ScanOwners(scan, DataOwnership::Index(scan)));
}

std::vector<PluginIssue> orphanData(const ScanResult& scan, const DataOwnership::ScanOwners& owners) {
    std::vector<PluginIssue> issues;
    for (std::size_t position = 0; position < scan.dataItems.size(); ++position) {
        const DataItem& item = scan.dataItems[position];
        if ((item.isDirectory || item.isAcusticaData()) && owners.ofData(position).empty()) {
            issues.push_back({IssueKind::orphanData, {item.url}});
        }
    }
    return issues;
}

std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog) {
    return find(scan, catalog, DataOwnership::ScanOwners(scan, DataOwnership::Index(scan)));
}

std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog,
                              const DataOwnership::ScanOwners& owners) {
    // One walk over the plug-ins gathers what every kind needs, each record read while at hand.
    InstalledTwiceKeys installedTwiceKeys(scan.plugins, catalog);
    PluginIDKeys pluginIDKeys(scan.plugins);
    Records intelOnly;
    Records notPlugins;
    for (std::size_t position = 0; position < scan.plugins.size(); ++position) {
        readAhead(scan.plugins, position);
        const BundleRecord& record = scan.plugins[position];
        if (!record.isPlugin()) {
            notPlugins.push_back(&record);
            continue;
        }
        installedTwiceKeys.add(record);
        pluginIDKeys.add(record);
        if (record.isIntelOnly()) {
            intelOnly.push_back(&record);
        }
    }
    auto issues = installedTwiceKeys.issues();
    const auto sameID = pluginIDKeys.issues(issues);
    issues.insert(issues.end(), sameID.begin(), sameID.end());
    appendSingleFileIssues(issues, IssueKind::intelOnly, intelOnly);
    appendSingleFileIssues(issues, IssueKind::legacyDisabled, pointersTo(scan.legacyDisabled));
    appendSingleFileIssues(issues, IssueKind::notAPlugin, notPlugins);
    const auto orphans = orphanData(scan, owners);
    issues.insert(issues.end(), orphans.begin(), orphans.end());
    return issues;
}

} // namespace td::IssueFinder
