// Decoding of the page script's JSON text into blocks.

#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace td::ReleaseNotesText {
namespace {

/// The UTF-16 code unit of the escape \uXXXX at `at`, or none when there is none there.
std::optional<char16_t> escapedUnit(std::string_view json, std::size_t at) {
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u') {
        return std::nullopt;
    }
    unsigned value = 0;
    const char* first = json.data() + at + 2;
    const auto [end, error] = std::from_chars(first, first + 4, value, 16);
    if (error != std::errc() || end != first + 4) {
        return std::nullopt;
    }
    return static_cast<char16_t>(value);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// The JSON text with every escape of a lone surrogate (one that is not half of a pair) turned into
/// the escape of U+FFFD; none when it has none. A page can put a lone surrogate into its own text,
/// and the script's JSON writes it as such an escape, which the parser refuses.
std::optional<std::string> withoutLoneSurrogates(std::string_view json) {
    std::optional<std::string> repaired;
    std::size_t copied = 0;
    for (std::size_t at = json.find('\\'); at != std::string_view::npos; at = json.find('\\', at)) {
        const auto unit = escapedUnit(json, at);
        if (!unit) {
            at += 2; // any other escape, the escaped backslash among them
            continue;
        }
        if (isHighSurrogate(*unit)) {
            if (const auto next = escapedUnit(json, at + 6); next && isLowSurrogate(*next)) {
                at += 12;
                continue;
            }
        } else if (!isLowSurrogate(*unit)) {
            at += 6;
            continue;
        }
        if (!repaired) {
            repaired.emplace();
        }
        repaired->append(json.substr(copied, at - copied)).append("\\ufffd");
        at += 6;
        copied = at;
    }
    if (repaired) {
        repaired->append(json.substr(copied));
    }
    return repaired;
}

/// "h" followed by a decimal number is a heading of that level, "li" an item, anything else text.
NotesBlock::Kind kindOf(const std::string& code) {
    // The size test ensures that `*first` exists. "h2" gives level 2, while "h2x" leaves
    // characters unread and "h99999999999" overflows, so both become text. The minus sign is
    // excluded because `from_chars` would accept "h-1".
    if (code.size() > 1 && code.front() == 'h') {
        int level = 0;
        const char* first = code.data() + 1;
        const char* last = code.data() + code.size();
        const auto [end, error] = std::from_chars(first, last, level);
        if (error == std::errc() && end == last && *first != '-') {
            return NotesBlock::Kind::heading(level);
        }
    }
    if (code == "li") {
        return NotesBlock::Kind::item();
    }
    return NotesBlock::Kind::text();
}

} // namespace

std::vector<NotesBlock> decode(std::string_view json) {
    const auto repaired = withoutLoneSurrogates(json);
    const auto parsed = nlohmann::json::parse(repaired ? std::string_view(*repaired) : json, nullptr, false);
    if (!parsed.is_object()) {
        return {};
    }
    const auto entries = parsed.find("blocks");
    if (entries == parsed.end() || !entries->is_array()) {
        return {};
    }
    for (const auto& entry : *entries) {
        if (!entry.is_object()) {
            return {};
        }
    }
    std::vector<NotesBlock> blocks;
    blocks.reserve(entries->size());
    for (const auto& entry : *entries) {
        const auto kind = entry.find("k");
        const auto text = entry.find("t");
        if (kind == entry.end() || text == entry.end() || !kind->is_string() || !text->is_string()) {
            continue;
        }
        const auto& line = text->get_ref<const std::string&>();
        if (line.empty()) {
            continue;
        }
        blocks.push_back({kindOf(kind->get_ref<const std::string&>()), line});
    }
    return blocks;
}

} // namespace td::ReleaseNotesText
