/*
 * Turns the records of a scan into a list of issues, each a kind with the URLs of its files.
 * Grouping works on pointers to the caller's records and joins them by text keys: format, vendor
 * and name for installed twice, component or class ID for a shared ID. The installed-twice result
 * is needed first, because the shared-ID step leaves out file sets that it already covers. Files
 * within a group are put newest first and grouped issues are then sorted by path, so the order of
 * the maps does not reach the output.
 */
#include "TDCore/IssueFinder.hpp"

#include "TDCore/DataOwnership.hpp"
#include "TDCore/ProductNamer.hpp"
#include "TDCore/VendorResolver.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace td::IssueFinder {
namespace {

// A record with its version taken once before sorting, so that comparisons need not ask the record
// for it again. The record is borrowed from the caller.
struct Dated {
    const BundleRecord* record;
    std::optional<Version> version;
};

/// Whether `a` comes before `b`: the higher version, then having a version, then system scope,
/// then the lower path.
bool newer(const Dated& a, const Dated& b) {
    // Equal versions fall through to the scope, as do two missing ones. So 2.0 comes before 1.5,
    // and 1.5 before a record without a version.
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

// Compares the lists path by path; where one list is the beginning of the other, the shorter comes
// first.
bool pathsPrecede(const PluginIssue& a, const PluginIssue& b) {
    return std::lexicographical_compare(
        a.files.begin(), a.files.end(), b.files.begin(), b.files.end(),
        [](const FileURL& x, const FileURL& y) { return text::plainLess(x.path(), y.path()); });
}

/// The plug-in ID keys a record carries: its Audio Unit component IDs (Audio Unit bundles only),
/// then its VST3 class IDs.
std::vector<std::string> idKeys(const BundleRecord& record) {
    // The "AU|" and "VST3|" prefixes keep the two kinds of ID apart in one map. An ID listed twice
    // in a record yields its key twice, which the caller has to allow for.
    std::vector<std::string> keys;
    if (record.format == PluginFormat::au) {
        for (const auto& component : record.auComponents) {
            keys.push_back("AU|" + component.type + "|" + component.subtype + "|" + component.manufacturer);
        }
    }
    for (const auto& classID : record.vst3ClassIDs) {
        keys.push_back("VST3|" + classID);
    }
    return keys;
}

/// A set of file URLs in a canonical form: the paths sorted, joined.
std::string fileSetKey(std::vector<const BundleRecord*> records) {
    std::vector<std::string_view> paths;
    paths.reserve(records.size());
    for (const auto* record : records) {
        paths.push_back(record->url.path());
    }
    // Sorting makes the key independent of the order in which the records were gathered.
    std::sort(paths.begin(), paths.end());
    std::string key;
    for (const auto path : paths) {
        // The length before each path keeps the joins unambiguous: "/a" and "/b" give "2:/a2:/b",
        // while the single path "/a/b" gives "4:/a/b".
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
                // Issue numbers only rise here, so a look at the last holder is enough to keep a
                // file that an issue lists twice from being entered twice.
                if (holders.empty() || holders.back() != i) {
                    holders.push_back(i);
                }
            }
        }
    }

    /// Whether one issue holds every one of the files.
    bool coverAll(const std::vector<const BundleRecord*>& records) const {
        // An issue that holds every file must hold the first one, so its holders are the only
        // candidates. The list must not be empty. If A is in issue 0 and B in issues 0 and 2,
        // issue 0 covers both; if A is only in 0 and B only in 1, nothing does, although each file
        // has an issue.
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

/// The records, one per distinct URL, in order.
std::vector<const BundleRecord*> distinctByURL(const std::vector<const BundleRecord*>& records) {
    std::vector<const BundleRecord*> out;
    std::unordered_set<FileURL> seen;
    for (const auto* record : records) {
        // The insertion succeeds for the first record of a URL only, so that record is the one
        // kept.
        if (seen.insert(record->url).second) {
            out.push_back(record);
        }
    }
    return out;
}

using Records = std::vector<const BundleRecord*>;

// The pointers hold only while the caller's vector lives and is not resized.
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

std::vector<PluginIssue> installedTwiceOf(const Records& records, const Catalog& catalog) {
    TextMap<Records> groups;
    std::vector<std::string> order;
    for (const BundleRecord* record : records) {
        // This exclusion applies to the installed-twice rule alone; such files can still be
        // reported for a shared plug-in ID.
        if (record->fileStem.starts_with("WaveShell")) {
            continue;
        }
        const std::string vendor = catalog.vendorKey(*record);
        // Without this, files of different makers that could not be told apart would be grouped as
        // soon as their format and name key agreed.
        if (vendor == VendorResolver::unknown) {
            continue;
        }
        // The format is part of the key, so one product installed in two formats is not reported.
        std::string key = std::string(rawValue(record->format)) + "|" + vendor + "|" +
                          ProductNamer::nameKey(record->fileStem);
        auto& group = groups[key];
        // A group is filled right after it is created, so an empty one means a new key. The key
        // may be moved away only now, after the map lookup has used it.
        if (group.empty()) {
            order.push_back(std::move(key));
        }
        group.push_back(record);
    }
    std::vector<PluginIssue> issues;
    for (const auto& key : order) {
        const auto& group = groups.at(key);
        if (group.size() >= 2) {
            issues.push_back({IssueKind::installedTwice, newestFirstOf(group)});
        }
    }
    // Each issue has at least two files at this point, so the first one exists.
    std::stable_sort(issues.begin(), issues.end(), [](const PluginIssue& a, const PluginIssue& b) {
        return text::plainLess(a.files.front().path(), b.files.front().path());
    });
    return issues;
}

std::vector<PluginIssue> samePluginIDOf(const Records& records, const std::vector<PluginIssue>& excluding) {
    TextMap<Records> byKey;
    std::vector<std::string> order;
    for (const BundleRecord* record : records) {
        for (auto& key : idKeys(*record)) {
            auto& list = byKey[key];
            if (list.empty()) {
                order.push_back(std::move(key));
            }
            list.push_back(record);
        }
    }
    const InstalledTwiceFiles installedTwiceFiles(excluding);
    std::unordered_set<std::string> reported;
    std::vector<PluginIssue> issues;
    for (const auto& key : order) {
        // A file that carries the same ID twice must count once, or it would be reported as
        // clashing with itself.
        const auto distinct = distinctByURL(byKey.at(key));
        if (distinct.size() < 2 || installedTwiceFiles.coverAll(distinct)) {
            continue;
        }
        // Two files that share three class IDs meet under three keys but give one issue. Another
        // pair of files has another set key and is reported on its own.
        if (!reported.insert(fileSetKey(distinct)).second) {
            continue;
        }
        issues.push_back({IssueKind::samePluginID, newestFirstOf(distinct)});
    }
    // The whole list is compared, since several issues can begin with the same file: A may share
    // one ID with B and another with C.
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
        // Other loose files are passed over before any owner is looked up. The issues keep the
        // order of the scan's data items.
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
    // The result is kept apart until it is complete, because the installed-twice issues in the
    // same list are the input to be excluded.
    const auto sameID = samePluginIDOf(usable, issues);
    issues.insert(issues.end(), sameID.begin(), sameID.end());
    appendSingleFileIssues(issues, IssueKind::intelOnly, usable,
                           [](const BundleRecord& r) { return r.isIntelOnly(); });
    appendSingleFileIssues(issues, IssueKind::legacyDisabled, pointersTo(scan.legacyDisabled),
                           [](const BundleRecord&) { return true; });
    // This starts from the full plug-in list, as the usable one has already dropped the records
    // wanted here.
    appendSingleFileIssues(issues, IssueKind::notAPlugin, pointersTo(scan.plugins),
                           [](const BundleRecord& r) { return !r.isPlugin(); });
    const auto orphans = orphanData(scan, owners);
    issues.insert(issues.end(), orphans.begin(), orphans.end());
    return issues;
}

} // namespace td::IssueFinder
