/*
 * Derives names, formats and search texts afresh from an entry's paths and origin on each call.
 * Names and formats both pass through enabledForm first, so that a disabled bundle counts under
 * its real name and extension.
 */
#include "TDApp/Operations/HistoryEntry.hpp"

#include "TDCore/Moving/UniqueName.hpp"
#include "TDCore/Records/EnumSet.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <set>

namespace td {
namespace {

/// The path without a final ".disabled" extension (in any case).
FileURL enabledForm(const std::string& path) {
    const FileURL url(path);
    if (text::lowercased(url.pathExtension()) == "disabled") {
        return url.parent().appending(url.lastComponentWithoutExtension());
    }
    return url;
}

} // namespace

std::vector<std::string> HistoryEntry::pluginNames() const {
    std::vector<std::string> names;
    for (const auto& path : paths) {
        // The order matters, because ".disabled" hides the real extension: "Synth.vst3.disabled"
        // becomes "Synth.vst3", then loses a conflict number if it has one, then becomes "Synth".
        std::string name = UniqueName::withoutNumber(enabledForm(path)).lastComponentWithoutExtension();
        // A linear search keeps the names in the order of their first path, which a set would
        // lose.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::vector<PluginFormat> HistoryEntry::formats() const {
    std::set<std::string> extensions;
    for (const auto& path : paths) {
        extensions.insert(text::lowercased(enabledForm(path).pathExtension()));
    }
    std::vector<PluginFormat> out;
    // Walking the formats instead of the set gives format order and drops extensions that belong
    // to no format.
    for (const PluginFormat format : allCases<PluginFormat>()) {
        if (extensions.contains(std::string(bundleExtension(format)))) {
            out.push_back(format);
        }
    }
    return out;
}

std::vector<std::string> HistoryEntry::searchFields() const {
    std::vector<std::string> fields = pluginNames();
    if (const auto* brand = origin.as<origin::Brand>()) {
        fields.push_back(brand->name);
    } else if (const auto* brandFormat = origin.as<origin::BrandFormat>()) {
        fields.push_back(brandFormat->name);
        fields.emplace_back(rawValue(brandFormat->format));
    } else if (const auto* storage = origin.as<origin::StorageFormat>()) {
        fields.emplace_back(rawValue(storage->format));
    }
    return fields;
}

} // namespace td
