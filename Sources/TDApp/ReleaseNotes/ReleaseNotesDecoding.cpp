// Decoding of the page script's JSON text into blocks.

#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

namespace td::ReleaseNotesText {
namespace {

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
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so ends in an empty result.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) {
        return {};
    }
    const auto entries = parsed.find("blocks");
    if (entries == parsed.end() || !entries->is_array()) {
        return {};
    }
    // One entry that is not an object rejects the whole list, whereas below an object with missing
    // or mistyped fields is only left out itself.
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
        // The type checks must come before `get_ref`, which throws on a mismatch.
        if (kind == entry.end() || text == entry.end() || !kind->is_string() || !text->is_string()) {
            continue;
        }
        const auto& line = text->get_ref<const std::string&>();
        // Keeps the rule that a block's text is never empty.
        if (line.empty()) {
            continue;
        }
        blocks.push_back({kindOf(kind->get_ref<const std::string&>()), line});
    }
    return blocks;
}

} // namespace td::ReleaseNotesText
