#include "TDCore/Catalog/ProductNamer.hpp"

#include "TDCore/Catalog/TextEndScan.hpp"
#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace td::ProductNamer {
namespace {

/// The range [start, end) of a channel variant in parentheses at the end of `name` ("(Mono)",
/// "(sc stereo)", "(M)", any letter case) with the white space before it; none when there is none.
std::optional<std::pair<std::size_t, std::size_t>> variantSuffix(std::string_view name) {
    static constexpr std::array<std::string_view, 8> words{"mono",      "stereo", "sc", "sc mono",
                                                           "sc stereo", "m",      "s",  "ms"};
    constexpr std::size_t longestWord = 9;
    const std::size_t end = textEnd::suffixEnd(name);
    if (end == 0 || name[end - 1] != ')') {
        return std::nullopt;
    }
    const std::size_t close = end - 1;
    std::size_t open = close;
    for (std::size_t scalars = 0; open > 0 && scalars <= longestWord; ++scalars) {
        open = text::previousScalarStart(name, open);
        if (name[open] == '(') {
            break;
        }
    }
    if (name[open] != '(') {
        return std::nullopt;
    }
    const std::string_view inner = name.substr(open + 1, close - open - 1);
    for (const std::string_view word : words) {
        if (textEnd::foldedWordStart(inner, inner.size(), word) == std::size_t{0}) {
            return std::pair{textEnd::whiteSpaceStart(name, open), end};
        }
    }
    return std::nullopt;
}

/// The range of a build marker at the end of `name`: "AU64" right after the name, "_x64", or
/// "x64" after white space (any letter case), with that white space.
std::optional<std::pair<std::size_t, std::size_t>> buildSuffix(std::string_view name) {
    const std::size_t end = textEnd::suffixEnd(name);
    std::optional<std::size_t> start;
    const auto consider = [&](std::size_t candidate) {
        start = std::min(start.value_or(candidate), candidate);
    };
    if (const auto marker = textEnd::foldedWordStart(name, end, "au64")) {
        consider(*marker);
    }
    if (const auto marker = textEnd::foldedWordStart(name, end, "_x64")) {
        consider(*marker);
    }
    if (const auto marker = textEnd::foldedWordStart(name, end, "x64")) {
        if (const std::size_t blank = textEnd::whiteSpaceStart(name, *marker); blank < *marker) {
            consider(blank);
        }
    }
    if (!start) {
        return std::nullopt;
    }
    return std::pair{*start, end};
}

/// Removes the range from `name`; false when there is none.
bool remove(std::string& name, const std::optional<std::pair<std::size_t, std::size_t>>& range) {
    if (!range) {
        return false;
    }
    name.erase(range->first, range->second - range->first);
    return true;
}

/// Trims white space (not line breaks) at both ends as `text::trimmingWhitespace` does (only
/// blanks and tabs in text that is not valid UTF-8), reading no more than it trims; `valid` tells
/// whether the name is valid UTF-8, which the removals of `cleanName` leave as it is. False when
/// there was nothing to trim.
bool trim(std::string& name, bool valid) {
    const std::string_view view = name;
    const auto trimmed = [&](std::size_t start, std::size_t end) {
        const std::string_view scalar = view.substr(start, end - start);
        return valid ? text::isBlank(scalar) : scalar == " " || scalar == "\t";
    };
    std::size_t end = view.size();
    while (end > 0 && trimmed(text::previousScalarStart(view, end), end)) {
        end = text::previousScalarStart(view, end);
    }
    std::size_t start = 0;
    while (start < end) {
        std::size_t next = start + 1;
        if (static_cast<unsigned char>(view[start]) >= 0x80U) {
            while (next < end && (static_cast<unsigned char>(view[next]) & 0xC0U) == 0x80U) {
                ++next;
            }
        }
        if (!trimmed(start, next)) {
            break;
        }
        start = next;
    }
    if (start == 0 && end == view.size()) {
        return false;
    }
    name.erase(end);
    name.erase(0, start);
    return true;
}

bool isDroppedFromKey(char c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '_' || c == '-';
}

} // namespace

std::string cleanName(std::string_view name) {
    // Each pass removes what it finds in place; a pass that removes nothing ends the cleaning. Every
    // removal ends at the end of the text (or before its final line break), so no pass copies it.
    const bool valid = text::isValidUTF8(name);
    std::string current(name);
    while (true) {
        bool changed = remove(current, variantSuffix(current));
        changed = remove(current, buildSuffix(current)) || changed;
        changed = trim(current, valid) || changed;
        if (!changed) {
            return current;
        }
    }
}

std::string nameKey(std::string_view name) {
    std::string out;
    nameKey(name, out);
    return out;
}

void nameKey(std::string_view name, std::string& out) {
    out.clear();
    if (text::isASCII(name)) {
        out.reserve(name.size());
        for (const char c : name) {
            if (!isDroppedFromKey(c)) {
                out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            }
        }
        return;
    }
    const std::string lowered = text::lowercased(name);
    out.reserve(lowered.size());
    for (const std::string_view character : text::characters(lowered)) {
        if (character != "_" && character != "-" && !text::isWhitespace(character)) {
            out.append(character);
        }
    }
    out = text::composed(out);
}

std::string productKey(const BundleRecord& record) {
    return nameKey(cleanName(record.fileStem));
}

std::string displayName(const BundleRecord& record) {
    const std::string_view product = auProductName(record);
    return !product.empty() ? std::string(product) : cleanName(record.fileStem);
}

std::string_view auProductName(const BundleRecord& record) {
    if (record.format != PluginFormat::au || record.auNames.empty()) {
        return {};
    }
    const std::string_view first = record.auNames.front();
    const auto colon = first.find(':');
    return colon != std::string_view::npos ? text::trimmingWhitespace(first.substr(colon + 1))
                                           : std::string_view();
}

} // namespace td::ProductNamer
