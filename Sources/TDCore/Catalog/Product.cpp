/*
 * Derives a product's summaries from its files on each call, storing nothing. Most version
 * questions pass through `withVersions`, which filters the files and parses their versions, and
 * `highest`, which picks one. `versionSource` chooses the file that speaks for the product, and
 * both the product version and its display text come from that file.
 */
#include "TDCore/Catalog/Product.hpp"

#include "TDCore/Catalog/VendorTable.hpp"

#include <algorithm>
#include <iterator>
#include <map>

namespace td {
namespace {

// Keeps the parsed version beside its record, so comparing entries does not parse again.
struct Versioned {
    const BundleRecord* record;
    Version version;
};

// The two overloads let `withVersions` walk a list of records or a list of pointers alike.
const BundleRecord& recordOf(const BundleRecord& record) {
    return record;
}
const BundleRecord& recordOf(const BundleRecord* record) {
    return *record;
}

/// The files of `records` that pass `keep` and have a parsable version, in order.
template <class Records, class Keep>
std::vector<Versioned> withVersions(const Records& records, Keep keep) {
    std::vector<Versioned> out;
    for (const auto& entry : records) {
        const BundleRecord& record = recordOf(entry);
        if (!keep(record)) {
            continue;
        }
        if (auto version = record.version()) {
            out.push_back({&record, std::move(*version)});
        }
    }
    return out;
}

/// The first entry with the highest version.
const Versioned* highest(const std::vector<Versioned>& entries) {
    const Versioned* best = nullptr;
    for (const auto& entry : entries) {
        // The strict comparison keeps the earlier entry on a tie, which for files sorted by path
        // is the first path.
        if (best == nullptr || best->version < entry.version) {
            best = &entry;
        }
    }
    return best;
}

bool isActive(const BundleRecord& record) {
    return record.state == BundleState::active;
}

} // namespace

FormatSet Product::formats() const {
    FormatSet out;
    for (const auto& bundle : bundles) {
        out.insert(bundle.format);
    }
    return out;
}

FormatSet Product::activeFormats() const {
    FormatSet out;
    for (const auto& bundle : bundles) {
        if (isActive(bundle)) {
            out.insert(bundle.format);
        }
    }
    return out;
}

std::optional<Version> Product::latestInstalledVersion() const {
    const auto entries = withVersions(bundles, [](const BundleRecord&) { return true; });
    const Versioned* best = highest(entries);
    return best != nullptr ? std::optional(best->version) : std::nullopt;
}

std::vector<const BundleRecord*> Product::versionedBundles() const {
    auto entries = withVersions(bundles, isActive);
    // Unused or turned-off files count only when no active file has a parsable version.
    if (entries.empty()) {
        entries = withVersions(bundles, [](const BundleRecord&) { return true; });
    }
    std::vector<const BundleRecord*> out;
    out.reserve(entries.size());
    for (const auto& entry : entries) {
        out.push_back(entry.record);
    }
    return out;
}

const BundleRecord* Product::versionSource() const {
    const auto candidates = versionedBundles();
    const auto format = VendorTable::row(VendorTable::versionFormat(), vendorKey);
    // The vendor's format from the table applies only if some candidate has it; otherwise all
    // candidates compete, so a product lacking that format still gets a version.
    const bool hasFormat =
        format && std::any_of(candidates.begin(), candidates.end(),
                              [&](const auto* record) { return record->format == *format; });
    const auto entries = withVersions(
        candidates, [&](const BundleRecord& record) { return !hasFormat || record.format == *format; });
    const Versioned* best = highest(entries);
    return best != nullptr ? best->record : nullptr;
}

std::optional<Version> Product::productVersion() const {
    const BundleRecord* source = versionSource();
    return source != nullptr ? source->version() : std::nullopt;
}

std::optional<std::string> Product::productVersionDisplay() const {
    const BundleRecord* source = versionSource();
    if (source == nullptr || !source->rawVersion) {
        return std::nullopt;
    }
    return Version::display(*source->rawVersion);
}

bool Product::versionsDiffer() const {
    // For these vendors, differing numbers between formats are not reported as a disagreement.
    if (VendorTable::formatsNumberedDifferently().contains(vendorKey)) {
        return false;
    }
    std::map<PluginFormat, Version> highestByFormat;
    for (const auto& entry : withVersions(bundles, isActive)) {
        // Only the highest version of each format is kept, so an old copy beside a newer one of
        // the same format makes no difference: AU 1.0 and AU 2.0 next to VST3 2.0 compare as 2.0
        // against 2.0.
        const auto [found, inserted] = highestByFormat.try_emplace(entry.record->format, entry.version);
        if (!inserted && found->second < entry.version) {
            found->second = entry.version;
        }
    }
    // Compares each pair of formats once; with fewer than two formats there is no pair and the
    // answer is false.
    for (auto a = highestByFormat.begin(); a != highestByFormat.end(); ++a) {
        for (auto b = std::next(a); b != highestByFormat.end(); ++b) {
            if (Version::releaseOrder(a->second, b->second) != 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace td
