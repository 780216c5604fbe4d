/*
 * Turns each setting's stored text into a typed value and back. Reading never rejects a text: one
 * it doesn't recognise falls back to a default, to false or to a plain name. For sharing and
 * brands, an absent text and an unset or empty value stand for each other, while a frequency is
 * written out in every case.
 */
#include "TDApp/Updates/UpdatesSettings.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <vector>

namespace td::UpdatesSettings {

UpdateFrequency frequency(const std::optional<std::string>& stored) {
    const auto known = stored ? fromRawValue<UpdateFrequency>(*stored) : std::nullopt;
    return known.value_or(UpdateFrequency::daily);
}

std::string text(UpdateFrequency frequency) {
    return std::string(rawValue(frequency));
}

std::optional<bool> sharing(const std::optional<std::string>& stored) {
    if (!stored) {
        return std::nullopt;
    }
    return *stored == "true";
}

std::optional<std::string> text(std::optional<bool> sharing) {
    if (!sharing) {
        return std::nullopt;
    }
    return *sharing ? "true" : "false";
}

std::set<std::string> brands(const std::optional<std::string>& stored) {
    std::set<std::string> names;
    if (!stored) {
        return names;
    }
    std::string::size_type start = 0;
    while (start <= stored->size()) {
        // Without a further line feed, `find` gives npos and `min` turns it into the size, so the
        // last name is taken too and the next start, size + 1, ends the loop. For "a\n\nb" the
        // starts are 0, 2, 3 and 5: "a" is kept, the empty stretch at 2 is skipped and "b" is
        // kept.
        const auto end = std::min(stored->find('\n', start), stored->size());
        if (end > start) {
            names.insert(stored->substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

std::optional<std::string> text(const std::set<std::string>& brands) {
    if (brands.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> names(brands.begin(), brands.end());
    // A stable sort leaves names that `plainLess` ranks equal in the set's order, so equal sets
    // give equal text.
    std::stable_sort(names.begin(), names.end(), text::plainLess);
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) {
            joined += '\n';
        }
        joined += name;
    }
    return joined;
}

} // namespace td::UpdatesSettings
