/*
 * Finds issues by comparing hashes first and the underlying keys second. PluginKeys supplies name
 * and ID hashes with positions into the plug-in records, VendorWalk adds the vendor to the name
 * hashes, and repeatedHashGroups gathers the entries that belong together with the help of an
 * equality callback. Each installed-twice group becomes an issue with its files newest first;
 * shared-ID groups must first pass checks for distinct files and for sets already reported. Keys
 * and owners have to come from the same scan as the records, since positions link them.
 */
#include "TDCore/Issues/IssueFinder.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorResolver.hpp"
#include "TDCore/Records/RepeatedHashGroups.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace td::IssueFinder {
namespace {

// Holds the version beside its record so that sorting reads it from the record once, not at each
// comparison.
struct Dated {
    const BundleRecord* record;
    std::optional<Version> version;
};

/// Whether `a` comes before `b`: the higher version, then having a version, then system scope,
/// then the lower path.
bool newer(const Dated& a, const Dated& b) {
    // Only two versions that differ decide here. Equal or missing ones on both sides go on to
    // scope and path, which makes the order of files in an issue repeatable.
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

// Orders issues by their first differing path; a list that is the beginning of another comes
// before it.
bool pathsPrecede(const PluginIssue& a, const PluginIssue& b) {
    return std::lexicographical_compare(
        a.files.begin(), a.files.end(), b.files.begin(), b.files.end(),
        [](const FileURL& x, const FileURL& y) { return text::plainLess(x.path(), y.path()); });
}

/// A set of file URLs in a canonical form: the paths sorted, joined.
std::string fileSetKey(const std::vector<const BundleRecord*>& records) {
    std::vector<std::string_view> paths;
    paths.reserve(records.size());
    for (const auto* record : records) {
        paths.push_back(record->url.path());
    }
    // The same files gathered under another ID may arrive in another order, and must still give
    // the same key.
    std::sort(paths.begin(), paths.end());
    std::string key;
    for (const auto path : paths) {
        // The length marks where each path ends, so no two different lists can join to the same
        // text: "/a" and "/b" become "2:/a2:/b", "/a/b" becomes "4:/a/b".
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
                // All files of issue i are handled before the next issue, so a repeated file finds
                // i as its last holder and is not entered again.
                if (holders.empty() || holders.back() != i) {
                    holders.push_back(i);
                }
            }
        }
    }

    /// Whether one issue holds every one of the files.
    bool coverAll(const std::vector<const BundleRecord*>& records) const {
        // Needs at least one record. Only the holders of the first file are tried, because an
        // issue without that file cannot cover the list. Files that are each in some issue, but
        // not in a common one, are not covered.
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
    // Compacts the list in place: the part before `kept` holds the records accepted so far, and
    // each further record is compared with that part alone. A, B, A leaves A, B, with the first of
    // the equal records staying.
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

/// The vendors of files walked in the order of the catalog's input, each named by a small number:
/// the position of its brand where the file is the next one of that input, else a vendor looked
/// up by path and kept here. Each brand's hash is taken once.
class VendorWalk {
public:
    explicit VendorWalk(const Catalog& catalog) : catalog_(catalog) {
        const TextHash hash;
        brands_.reserve(catalog.brands.size());
        for (const auto& brand : catalog.brands) {
            // The comparison with the unknown vendor is also made once here, so the walk only
            // reads a flag for each file.
            brands_.push_back({hash(brand.id), brand.id == VendorResolver::unknown});
        }
    }

    /// The number of the file's vendor; none when the vendor is unknown.
    std::optional<std::uint32_t> vendor(const BundleRecord& record) {
        const auto& inputs = catalog_.brandOfInput;
        // The match is by address, so the record must be the very object the catalog was given,
        // not a copy. The cursor moves on a match only, even when the brand turns out unknown; a
        // file out of turn leaves it in place and takes the lookup below.
        if (next_ < inputs.size() && inputs[next_].first == &record) {
            const std::size_t brand = inputs[next_++].second;
            return brands_[brand].unknown ? std::nullopt : std::optional(static_cast<std::uint32_t>(brand));
        }
        std::string vendor(catalog_.vendorKey(record));
        if (vendor == VendorResolver::unknown) {
            return std::nullopt;
        }
        // Braces evaluate from left to right, so the hash is taken before the text is moved away.
        // Swapping the two members would break this.
        lookedUp_.push_back({TextHash{}(vendor), std::move(vendor)});
        // Looked-up vendors are numbered after the brands: with 5 brands the first gets 5 and the
        // next 6. The same vendor looked up twice gets two numbers, so different numbers do not
        // prove different vendors.
        return static_cast<std::uint32_t>(brands_.size() + lookedUp_.size() - 1);
    }

    // For a looked-up vendor the view points into `lookedUp_`, which a later call of vendor() may
    // reallocate.
    std::string_view text(std::uint32_t vendor) const {
        return vendor < brands_.size() ? std::string_view(catalog_.brands[vendor].id)
                                       : std::string_view(lookedUp_[vendor - brands_.size()].text);
    }

    // Brands and looked-up vendors are hashed by the same TextHash, so a vendor's hash does not
    // depend on the way it was found.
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

    // Held by reference, so the catalog must outlive the walk.
    const Catalog& catalog_;
    std::size_t next_ = 0;
    std::vector<BrandVendor> brands_;
    std::vector<LookedUp> lookedUp_;
};

/// The files of one format, vendor and name key, from the plug-ins' name hashes and the catalog's
/// vendors. Only a hash and two small numbers are kept per file; the keys are taken again for the
/// files whose hashes meet.
class InstalledTwiceKeys {
public:
    InstalledTwiceKeys(const PluginKeys& keys, const Catalog& catalog)
        : records_(keys.records()), vendors_(catalog) {
        hashes_.reserve(keys.namedFiles().size());
        files_.reserve(keys.namedFiles().size());
        for (const auto& file : keys.namedFiles()) {
            // Files of unknown vendors are left out, so they can never be grouped by name alone.
            // The files must be visited in the order of the keys, which lets the vendor walk keep
            // its place in the catalog's input.
            if (const auto vendor = vendors_.vendor(records_[file.record])) {
                // Both lists grow together: position i in one describes the same file as position
                // i in the other, and the groups refer to files by that position.
                hashes_.push_back(file.hashWith(vendors_.hash(*vendor)));
                files_.push_back({file.record, *vendor});
            }
        }
    }

    std::vector<PluginIssue> issues() const {
        // Scratch strings for the name keys, reused across comparisons to save allocations.
        std::string first;
        std::string second;
        const auto equal = [&](std::size_t a, std::size_t b) {
            const BundleRecord& x = records_[files_[a].record];
            const BundleRecord& y = records_[files_[b].record];
            // Equal hashes may still be a collision, so the real values decide. Format and vendor
            // go first because they are at hand, while the name keys must be built again. Vendors
            // are compared by text, as one vendor can have several numbers.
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
                // Two steps lead back to the record: the group gives a position in `files_`, and
                // that entry gives the position in `records_`.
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
    // `record` is a position in `records_`, `vendor` a number that only this object's VendorWalk
    // can resolve.
    struct File {
        std::uint32_t record;
        std::uint32_t vendor;
    };

    const std::vector<BundleRecord>& records_;
    VendorWalk vendors_;
    std::vector<std::uint32_t> hashes_;
    std::vector<File> files_;
};

/// Files that share a plug-in ID and are not already one of the `excluding` issues.
std::vector<PluginIssue> sameIDIssues(const PluginKeys& keys, const std::vector<PluginIssue>& excluding) {
    const auto& records = keys.records();
    const auto groups =
        repeatedHashGroups(keys.idHashes(), [&](std::size_t a, std::size_t b) { return keys.sameID(a, b); });
    const InstalledTwiceFiles installedTwiceFiles(excluding);
    std::unordered_set<std::string> reported;
    std::vector<PluginIssue> issues;
    Records carriers;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        carriers.clear();
        for (auto id = groups.begin(group); id != groups.end(group); ++id) {
            carriers.push_back(&records[keys.ids()[*id].record]);
        }
        // This must come before the count: one file listing an ID twice makes a group of two
        // entries but only one carrier. The count in turn ensures that coverAll gets a list that
        // is not empty.
        keepDistinctByURL(carriers);
        if (carriers.size() < 2 || installedTwiceFiles.coverAll(carriers)) {
            continue;
        }
        // Files that share several IDs form a group for each, and only the first of these becomes
        // an issue.
        if (!reported.insert(fileSetKey(carriers)).second) {
            continue;
        }
        issues.push_back({IssueKind::samePluginID, newestFirstOf(carriers)});
    }
    // Full path lists are compared because one file can lead several issues, each with different
    // partners.
    std::stable_sort(issues.begin(), issues.end(), pathsPrecede);
    return issues;
}

// The positions must refer to this very list of records; the issues follow the order of the
// positions.
void appendSingleFileIssues(std::vector<PluginIssue>& issues, IssueKind kind,
                            const std::vector<BundleRecord>& records,
                            const std::vector<std::uint32_t>& positions) {
    for (const std::uint32_t position : positions) {
        issues.push_back({kind, {records[position].url}});
    }
}

} // namespace

std::vector<FileURL> newestFirst(const std::vector<BundleRecord>& records) {
    return newestFirstOf(pointersTo(records));
}

std::vector<PluginIssue> installedTwice(const std::vector<BundleRecord>& records, const Catalog& catalog) {
    // The temporary keys last until the end of the statement, so the references taken from them
    // still hold while the issues are made.
    return InstalledTwiceKeys(PluginKeys::of(records), catalog).issues();
}

std::vector<PluginIssue> samePluginID(const std::vector<BundleRecord>& records,
                                      const std::vector<PluginIssue>& excluding) {
    return sameIDIssues(PluginKeys::of(records), excluding);
}

std::vector<PluginIssue> orphanData(const ScanResult& scan) {
    return orphanData(scan, DataOwnership::ScanOwners(scan, DataOwnership::Index(scan)));
}

std::vector<PluginIssue> orphanData(const ScanResult& scan, const DataOwnership::ScanOwners& owners) {
    std::vector<PluginIssue> issues;
    for (std::size_t position = 0; position < scan.dataItems.size(); ++position) {
        const DataItem& item = scan.dataItems[position];
        // Owners are asked for by the item's position, so they must have been found for this same
        // scan.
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
    return find(scan, catalog, owners, PluginKeys::of(scan.plugins));
}

std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog,
                              const DataOwnership::ScanOwners& owners, const PluginKeys& keys) {
    // Has to run before the shared-ID step, which takes these issues as the ones to exclude.
    auto issues = InstalledTwiceKeys(keys, catalog).issues();
    const auto sameID = sameIDIssues(keys, issues);
    issues.insert(issues.end(), sameID.begin(), sameID.end());
    // The positions in the keys index `scan.plugins`, so keys gathered from another list would
    // name the wrong files or run past the end.
    appendSingleFileIssues(issues, IssueKind::intelOnly, scan.plugins, keys.intelOnly());
    for (const auto& record : scan.legacyDisabled) {
        issues.push_back({IssueKind::legacyDisabled, {record.url}});
    }
    appendSingleFileIssues(issues, IssueKind::notAPlugin, scan.plugins, keys.notPlugins());
    const auto orphans = orphanData(scan, owners);
    issues.insert(issues.end(), orphans.begin(), orphans.end());
    return issues;
}

} // namespace td::IssueFinder
