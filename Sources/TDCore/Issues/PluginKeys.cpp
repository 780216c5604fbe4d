#include "TDCore/Issues/PluginKeys.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDPlatform/Prefetch.hpp"

#include <array>
#include <functional>
#include <string_view>

namespace td::IssueFinder {
namespace {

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

std::size_t componentCount(const BundleRecord& record) {
    return record.format == PluginFormat::au ? record.auComponents.size() : 0;
}

/// The record's plug-in ID key at `part`. The key refers to the record.
TextsKey idKey(const BundleRecord& record, std::size_t part) {
    constexpr int auComponent = 0;
    constexpr int vst3Class = 1;
    const std::size_t components = componentCount(record);
    if (part < components) {
        const AUComponentID& component = record.auComponents[part];
        return {auComponent, {component.type, component.subtype, component.manufacturer}};
    }
    return {vst3Class, {record.vst3ClassIDs[part - components], {}, {}}};
}

std::uint32_t positionOf(const BundleRecord& record, const std::vector<BundleRecord>& records) {
    return static_cast<std::uint32_t>(&record - records.data());
}

/// Starts loading what `add` reads of the records on the heap, some records ahead of `position`:
/// the file stems and the arrays of IDs, then, once those arrays are in, the class ID strings
/// they point to. Without it a walk that does little else waits for each of these in turn.
/// Always inlined: the compiler takes a function that only gives hints for one without effects
/// and drops its calls.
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

std::uint32_t PluginKeys::NamedFile::hashWith(std::size_t vendorHash) const noexcept {
    return folded(mixed(vendorHash, hash));
}

PluginKeys::PluginKeys(const std::vector<BundleRecord>& plugins) : records_(plugins) {
    namedFiles_.reserve(plugins.size());
    ids_.reserve(2 * plugins.size());
    idHashes_.reserve(2 * plugins.size());
}

PluginKeys PluginKeys::of(const std::vector<BundleRecord>& plugins) {
    PluginKeys keys(plugins);
    for (std::size_t position = 0; position < plugins.size(); ++position) {
        readAhead(plugins, position);
        keys.add(plugins[position]);
    }
    return keys;
}

void PluginKeys::add(const BundleRecord& record) {
    const std::uint32_t position = positionOf(record, records_);
    if (!record.isPlugin()) {
        notPlugins_.push_back(position);
        return;
    }
    if (!record.fileStem.starts_with("WaveShell")) {
        ProductNamer::nameKey(record.fileStem, name_);
        const std::size_t hash =
            mixed(static_cast<std::size_t>(record.format), std::hash<std::string_view>{}(name_));
        namedFiles_.push_back({position, folded(hash)});
    }
    const std::size_t count = componentCount(record) + record.vst3ClassIDs.size();
    for (std::size_t part = 0; part < count; ++part) {
        idHashes_.push_back(hashOf(idKey(record, part)));
        ids_.push_back({position, static_cast<std::uint32_t>(part)});
    }
    if (record.isIntelOnly()) {
        intelOnly_.push_back(position);
    }
}

bool PluginKeys::sameID(std::size_t a, std::size_t b) const {
    return idKey(records_[ids_[a].record], ids_[a].part) == idKey(records_[ids_[b].record], ids_[b].part);
}

} // namespace td::IssueFinder
