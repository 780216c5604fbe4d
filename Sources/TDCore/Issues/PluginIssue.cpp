/*
 * Builds an issue's text identifier and its hash from the kind and then the files in order.
 */
#include "TDCore/Issues/PluginIssue.hpp"

#include <string_view>

namespace td {

std::string PluginIssue::id() const {
    std::string out(rawValue(kind));
    for (const auto& file : files) {
        // Kind intelOnly with the file "/a" gives "intelOnly|/a".
        out += '|';
        out += file.path();
    }
    return out;
}

} // namespace td

std::size_t std::hash<td::PluginIssue>::operator()(const td::PluginIssue& issue) const noexcept {
    std::size_t seed = std::hash<std::string_view>{}(td::rawValue(issue.kind));
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
    };
    mix(issue.files.size());
    // Each step depends on the seed so far, so the order of files counts, as it does for equality.
    for (const auto& file : issue.files) {
        mix(std::hash<td::FileURL>{}(file));
    }
    return seed;
}
