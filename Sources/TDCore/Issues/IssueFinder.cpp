#include "TDCore/Issues/IssueFinder.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Records/HashGroups.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string>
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

struct TextsKeyHash {
    std::size_t operator()(const TextsKey& key) const {
        const TextHash hash;
        std::size_t seed = static_cast<std::size_t>(key.tag);
        for (const std::string_view text : key.texts) {
            seed ^= hash(text) + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
        }
        return seed;
    }
};

struct TextsKeyEqual {
    bool operator()(const TextsKey& a, const TextsKey& b) const {
        const TextEqual equal;
        return a.tag == b.tag && equal(a.texts[0], b.texts[0]) && equal(a.texts[1], b.texts[1]) &&
               equal(a.texts[2], b.texts[2]);
    }
};

/// Calls `each` with every plug-in ID key the record carries: its Audio Unit component IDs
/// (Audio Unit bundles only), then its VST3 class IDs. The keys refer to the record.
template <class Each>
void forEachIDKey(const BundleRecord& record, Each each) {
    constexpr int auComponent = 0;
    constexpr int vst3Class = 1;
    if (record.format == PluginFormat::au) {
        for (const auto& component : record.auComponents) {
            each(TextsKey{auComponent, {component.type, component.subtype, component.manufacturer}});
        }
    }
    for (const auto& classID : record.vst3ClassIDs) {
        each(TextsKey{vst3Class, {classID, {}, {}}});
    }
}

/// A set of file URLs in a canonical form: the paths sorted, joined.
std::string fileSetKey(std::vector<const BundleRecord*> records) {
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
    explicit InstalledTwiceFiles(const std::vector<PluginIssue>& issues) {
        for (std::size_t i = 0; i < issues.size(); ++i) {
            for (const auto& file : issues[i].files) {
                auto& holders = issuesByFile_[file];
                if (holders.empty() || holders.back() != i) {
                    holders.push_back(i);
                }
            }
        }
    }

    /// Whether one issue holds every one of the files.
    bool coverAll(const std::vector<const BundleRecord*>& records) const {
        const auto first = issuesByFile_.find(records.front()->url);
        if (first == issuesByFile_.end()) {
            return false;
        }
        return std::any_of(first->second.begin(), first->second.end(), [&](std::size_t issue) {
            return std::all_of(records.begin(), records.end(), [&](const BundleRecord* record) {
                const auto found = issuesByFile_.find(record->url);
                return found != issuesByFile_.end() &&
                       std::find(found->second.begin(), found->second.end(), issue) != found->second.end();
            });
        });
    }

private:
    std::unordered_map<FileURL, std::vector<std::size_t>> issuesByFile_;
};

/// The records, one per distinct URL, in order. The lists are short: a plug-in ID is carried by
/// a few files at most.
std::vector<const BundleRecord*> distinctByURL(const std::vector<const BundleRecord*>& records) {
    std::vector<const BundleRecord*> out;
    out.reserve(records.size());
    for (const auto* record : records) {
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const BundleRecord* kept) { return kept->url == record->url; });
        if (!seen) {
            out.push_back(record);
        }
    }
    return out;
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

/// Records grouped by a key, the groups in the order in which their keys first appear.
class Grouping {
public:
    explicit Grouping(std::size_t expected) {
        keys_.reserve(expected);
        hashes_.reserve(expected);
        records_.reserve(expected);
    }

    void add(const TextsKey& key, const BundleRecord* record) {
        keys_.push_back(key);
        hashes_.push_back(TextsKeyHash{}(key));
        records_.push_back(record);
    }

    /// The groups of two or more records, each in the order the records were added.
    std::vector<Records> sharedGroups() const {
        const TextsKeyEqual equal;
        const auto groups = HashGroups::of(
            hashes_, [&](std::size_t a, std::size_t b) { return equal(keys_[a], keys_[b]); }, 2);
        std::vector<Records> out;
        out.reserve(groups.size());
        for (std::size_t group = 0; group < groups.size(); ++group) {
            Records& records = out.emplace_back();
            records.reserve(groups.groupSize(group));
            for (auto entry = groups.begin(group); entry != groups.end(group); ++entry) {
                records.push_back(records_[*entry]);
            }
        }
        return out;
    }

private:
    std::vector<TextsKey> keys_;
    std::vector<std::size_t> hashes_;
    std::vector<const BundleRecord*> records_;
};

std::string_view vendorOf(const BundleRecord& record, const Catalog& catalog) {
    return catalog.keysByPath.vendor(record.url.path()).value_or(VendorResolver::unknown);
}

/// The vendors of files walked in the order of the catalog's input: by position where the file is
/// the next one of that input, else by path.
class VendorWalk {
public:
    explicit VendorWalk(const Catalog& catalog) : catalog_(catalog) {}

    std::string_view vendor(const BundleRecord& record) {
        const auto& inputs = catalog_.brandOfInput;
        if (next_ < inputs.size() && inputs[next_].first == &record) {
            return catalog_.brands[inputs[next_++].second].id;
        }
        return vendorOf(record, catalog_);
    }

private:
    const Catalog& catalog_;
    std::size_t next_ = 0;
};

/// The files of one format, vendor and name key, gathered one record at a time.
class InstalledTwiceKeys {
public:
    InstalledTwiceKeys(std::size_t expected, const Catalog& catalog)
        : grouping_(expected), vendors_(catalog) {}

    void add(const BundleRecord& record) {
        if (record.fileStem.starts_with("WaveShell")) {
            return;
        }
        const std::string_view vendor = vendors_.vendor(record);
        if (vendor == VendorResolver::unknown) {
            return;
        }
        names_.push_back(ProductNamer::nameKey(record.fileStem));
        grouping_.add(TextsKey{static_cast<int>(record.format), {vendor, names_.back(), {}}}, &record);
    }

    std::vector<PluginIssue> issues() const {
        std::vector<PluginIssue> issues;
        for (const auto& group : grouping_.sharedGroups()) {
            issues.push_back({IssueKind::installedTwice, newestFirstOf(group)});
        }
        std::stable_sort(issues.begin(), issues.end(), [](const PluginIssue& a, const PluginIssue& b) {
            return text::plainLess(a.files.front().path(), b.files.front().path());
        });
        return issues;
    }

private:
    Grouping grouping_;
    VendorWalk vendors_;
    /// The name keys that the grouping's keys refer to; a deque never moves what it holds.
    std::deque<std::string> names_;
};

/// The files that carry each plug-in ID, gathered one record at a time.
class PluginIDKeys {
public:
    explicit PluginIDKeys(std::size_t expected) : grouping_(2 * expected) {}

    void add(const BundleRecord& record) {
        forEachIDKey(record, [&](const TextsKey& key) { grouping_.add(key, &record); });
    }

    std::vector<PluginIssue> issues(const std::vector<PluginIssue>& excluding) const {
        const InstalledTwiceFiles installedTwiceFiles(excluding);
        std::unordered_set<std::string> reported;
        std::vector<PluginIssue> issues;
        for (const auto& carriers : grouping_.sharedGroups()) {
            const auto distinct = distinctByURL(carriers);
            if (distinct.size() < 2 || installedTwiceFiles.coverAll(distinct)) {
                continue;
            }
            if (!reported.insert(fileSetKey(distinct)).second) {
                continue;
            }
            issues.push_back({IssueKind::samePluginID, newestFirstOf(distinct)});
        }
        std::stable_sort(issues.begin(), issues.end(), pathsPrecede);
        return issues;
    }

private:
    Grouping grouping_;
};

} // namespace

std::vector<FileURL> newestFirst(const std::vector<BundleRecord>& records) {
    return newestFirstOf(pointersTo(records));
}

std::vector<PluginIssue> installedTwice(const std::vector<BundleRecord>& records, const Catalog& catalog) {
    InstalledTwiceKeys keys(records.size(), catalog);
    for (const auto& record : records) {
        keys.add(record);
    }
    return keys.issues();
}

std::vector<PluginIssue> samePluginID(const std::vector<BundleRecord>& records,
                                      const std::vector<PluginIssue>& excluding) {
    PluginIDKeys keys(records.size());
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
    InstalledTwiceKeys installedTwiceKeys(scan.plugins.size(), catalog);
    PluginIDKeys pluginIDKeys(scan.plugins.size());
    Records intelOnly;
    Records notPlugins;
    for (const auto& record : scan.plugins) {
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
