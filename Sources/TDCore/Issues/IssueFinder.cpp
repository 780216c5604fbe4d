#include "TDCore/Issues/IssueFinder.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"

#include <algorithm>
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

/// Calls `each` with every plug-in ID key the record carries: its Audio Unit component IDs
/// (Audio Unit bundles only), then its VST3 class IDs.
template <class Each>
void forEachIDKey(const BundleRecord& record, Each each) {
    if (record.format == PluginFormat::au) {
        for (const auto& component : record.auComponents) {
            std::string key;
            key.reserve(6 + component.type.size() + component.subtype.size() + component.manufacturer.size());
            key.append("AU|").append(component.type).append("|").append(component.subtype).append("|");
            key.append(component.manufacturer);
            each(std::move(key));
        }
    }
    for (const auto& classID : record.vst3ClassIDs) {
        std::string key;
        key.reserve(5 + classID.size());
        key.append("VST3|").append(classID);
        each(std::move(key));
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

Records usablePlugins(const ScanResult& scan) {
    Records out;
    out.reserve(scan.plugins.size());
    for (const auto& record : scan.plugins) {
        if (record.isPlugin()) {
            out.push_back(&record);
        }
    }
    return out;
}

template <class Qualifies>
void appendSingleFileIssues(std::vector<PluginIssue>& issues, IssueKind kind, const Records& records,
                            Qualifies qualifies) {
    for (const BundleRecord* record : records) {
        if (qualifies(*record)) {
            issues.push_back({kind, {record->url}});
        }
    }
}

/// Records grouped by a text key, the groups in the order in which their keys first appear.
/// Stores each distinct key once and no list per group until the groups are asked for.
class Grouping {
public:
    explicit Grouping(std::size_t expected) {
        ids_.reserve(expected);
        entries_.reserve(expected);
    }

    void add(std::string key, const BundleRecord* record) {
        const auto [found, inserted] = ids_.try_emplace(std::move(key), ids_.size());
        entries_.emplace_back(found->second, record);
    }

    /// The groups of two or more records, each in the order the records were added.
    std::vector<Records> sharedGroups() const {
        std::vector<std::size_t> sizes(ids_.size(), 0);
        for (const auto& entry : entries_) {
            ++sizes[entry.first];
        }
        std::vector<std::size_t> slot(ids_.size(), none);
        std::vector<Records> groups;
        for (const auto& [group, record] : entries_) {
            if (sizes[group] < 2) {
                continue;
            }
            if (slot[group] == none) {
                slot[group] = groups.size();
                groups.emplace_back().reserve(sizes[group]);
            }
            groups[slot[group]].push_back(record);
        }
        return groups;
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    TextMap<std::size_t> ids_;
    std::vector<std::pair<std::size_t, const BundleRecord*>> entries_;
};

std::string_view vendorOf(const BundleRecord& record, const Catalog& catalog) {
    const auto found = catalog.vendorByPath.find(record.url.path());
    return found != catalog.vendorByPath.end() ? std::string_view(found->second) : VendorResolver::unknown;
}

std::vector<PluginIssue> installedTwiceOf(const Records& records, const Catalog& catalog) {
    Grouping grouping(records.size());
    for (const BundleRecord* record : records) {
        if (record->fileStem.starts_with("WaveShell")) {
            continue;
        }
        const std::string_view vendor = vendorOf(*record, catalog);
        if (vendor == VendorResolver::unknown) {
            continue;
        }
        const std::string name = ProductNamer::nameKey(record->fileStem);
        const std::string_view format = rawValue(record->format);
        std::string key;
        key.reserve(format.size() + vendor.size() + name.size() + 2);
        key.append(format).append("|").append(vendor).append("|").append(name);
        grouping.add(std::move(key), record);
    }
    std::vector<PluginIssue> issues;
    for (const auto& group : grouping.sharedGroups()) {
        issues.push_back({IssueKind::installedTwice, newestFirstOf(group)});
    }
    std::stable_sort(issues.begin(), issues.end(), [](const PluginIssue& a, const PluginIssue& b) {
        return text::plainLess(a.files.front().path(), b.files.front().path());
    });
    return issues;
}

std::vector<PluginIssue> samePluginIDOf(const Records& records, const std::vector<PluginIssue>& excluding) {
    Grouping grouping(2 * records.size());
    for (const BundleRecord* record : records) {
        forEachIDKey(*record, [&](std::string key) { grouping.add(std::move(key), record); });
    }
    const InstalledTwiceFiles installedTwiceFiles(excluding);
    std::unordered_set<std::string> reported;
    std::vector<PluginIssue> issues;
    for (const auto& carriers : grouping.sharedGroups()) {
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

} // namespace

std::vector<FileURL> newestFirst(const std::vector<BundleRecord>& records) {
    return newestFirstOf(pointersTo(records));
}

std::vector<PluginIssue> installedTwice(const std::vector<BundleRecord>& records, const Catalog& catalog) {
    return installedTwiceOf(pointersTo(records), catalog);
}

std::vector<PluginIssue> samePluginID(const std::vector<BundleRecord>& records,
                                      const std::vector<PluginIssue>& excluding) {
    return samePluginIDOf(pointersTo(records), excluding);
}

std::vector<PluginIssue> orphanData(const ScanResult& scan) {
    return orphanData(scan, DataOwnership::Index(scan));
}

std::vector<PluginIssue> orphanData(const ScanResult& scan, const DataOwnership::Index& owners) {
    std::vector<PluginIssue> issues;
    for (const auto& item : scan.dataItems) {
        if ((item.isDirectory || item.isAcusticaData()) && owners.owners(item).empty()) {
            issues.push_back({IssueKind::orphanData, {item.url}});
        }
    }
    return issues;
}

std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog) {
    return find(scan, catalog, DataOwnership::Index(scan));
}

std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog,
                              const DataOwnership::Index& owners) {
    const auto usable = usablePlugins(scan);
    auto issues = installedTwiceOf(usable, catalog);
    const auto sameID = samePluginIDOf(usable, issues);
    issues.insert(issues.end(), sameID.begin(), sameID.end());
    appendSingleFileIssues(issues, IssueKind::intelOnly, usable,
                           [](const BundleRecord& r) { return r.isIntelOnly(); });
    appendSingleFileIssues(issues, IssueKind::legacyDisabled, pointersTo(scan.legacyDisabled),
                           [](const BundleRecord&) { return true; });
    appendSingleFileIssues(issues, IssueKind::notAPlugin, pointersTo(scan.plugins),
                           [](const BundleRecord& r) { return !r.isPlugin(); });
    const auto orphans = orphanData(scan, owners);
    issues.insert(issues.end(), orphans.begin(), orphans.end());
    return issues;
}

} // namespace td::IssueFinder
