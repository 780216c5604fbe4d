// The search for the section of a release-notes page that is about one version: candidates by
// priority, the section that starts at each, its clean-up and the judgement of its worth.

#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"
#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace td::ReleaseNotesText {
namespace {

// Bounds the work on pages that mention the version very often: later candidates are never looked
// at.
constexpr std::size_t maxCandidates = 12;
constexpr std::size_t maxSectionBlocks = 60;
constexpr std::size_t maxSectionCharacters = 4000;
constexpr std::size_t shortLine = 80;

// Matches two to five numeric parts, so "1.2" counts and a bare "7" does not. The look-arounds
// refuse a piece of a longer number: "1.2.3.4.5.6" gives no match at all, while the full stop
// after "1.2." at the end of a sentence is accepted.
const RegularExpression& anyVersion() {
    static const RegularExpression pattern(R"((?i)(?<![\d.])v?\d+\.\d+(?:\.\d+){0,3}(?!\.?\d))");
    return pattern;
}

// Anchored at both ends: a line that is just "Windows" is noise, "Windows fixes" is not.
const RegularExpression& noise() {
    static const RegularExpression pattern(
        "(?i)^(mac|macos|mac os|windows|win|zip|download|downloads|release notes|read more|learn more)$");
    return pattern;
}

// Matches anywhere in a line, even inside a word, so its users apply it only to blocks of at most
// 90 characters; a long sentence may mention a download.
const RegularExpression& junk() {
    static const RegularExpression pattern(
        R"((?i)download|installer|manual|\.zip|\.dmg|\.pkg|\.exe|click to|)"
        R"(add to cart|buy now|price|log ?in|sign in|learn more|read more)");
    return pattern;
}

// Signs of page source that leaked into the text; one such block makes `isUsable` reject the
// section.
const RegularExpression& markup() {
    static const RegularExpression pattern(
        R"((?i)<img|<div|class="|src="|\{\s*"|function\s*\(|window\.|encodeURI|=>|\);)");
    return pattern;
}

/// Length in user-perceived characters.
std::size_t length(std::string_view text) {
    return text::characters(text).size();
}

/// `text` with every character that has a meaning in a pattern escaped.
std::string escaped(std::string_view text) {
    static constexpr std::string_view special = R"(\^$.|?*+()[]{}-/#&~!=<>:,'"@%`;)";
    std::string out;
    for (const char c : text) {
        if (special.find(c) != std::string_view::npos) {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

/// The pattern of one version: its own number with or without a leading v, with any number of
/// trailing ".0" parts, never inside a longer number.
std::optional<RegularExpression> versionPattern(std::string_view version) {
    std::string_view core = text::trimmingWhitespace(version);
    // "2.0.0" shrinks to "2", whose pattern then finds "2", "v2" and "2.0" but not "2.1", "2.0.1"
    // or "12".
    while (core.size() >= 2 && core.substr(core.size() - 2) == ".0") {
        core.remove_suffix(2);
    }
    const auto characters = text::characters(core);
    // Without a number there is nothing to search for; an empty core would even match in almost
    // every line.
    if (std::none_of(characters.begin(), characters.end(), text::isNumber)) {
        return std::nullopt;
    }
    try {
        return RegularExpression(R"((?<![\d.])[vV]?)" + escaped(core) + R"((?:\.0)*(?!\.?\d))");
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

struct Section {
    std::string title;
    std::vector<NotesBlock> body;
};

/// A text block of at most 70 characters that names another version and has fewer than 7
/// other words announces that version.
bool announcesOtherVersion(const NotesBlock& block) {
    if (block.kind.kind() != NotesBlock::Kind::Case::text || length(block.text) > 70) {
        return false;
    }
    // Versions are removed before counting: "Version 1.4 released" leaves two words and so
    // announces. That a version is present, and not the wanted one, is for the caller to check
    // first.
    const std::string rest = anyVersion().replacingMatches(block.text, "");
    std::size_t words = 0;
    bool inWord = false;
    for (const auto character : text::characters(rest)) {
        const bool space = text::isWhitespace(character);
        if (!space && !inWord) {
            ++words;
        }
        inWord = !space;
    }
    return words < 7;
}

/// Whether `block` ends a section that started with a block of kind `start`.
bool endsSection(const NotesBlock& block, const NotesBlock::Kind& start, bool hasContent) {
    if (!block.kind.isHeading()) {
        return false;
    }
    // A section under a level 2 heading ends at the next level 1 or 2 and runs on through level 3.
    // One that began with plain text ends at levels 1 to 3, but only once it has content, so a
    // heading right below the version line does not cut it off.
    if (start.isHeading()) {
        return start.level() >= block.kind.level();
    }
    return block.kind.level() < 4 && hasContent;
}

// Collects the title and raw body of the section starting at `index`, which must be valid; `tidy`
// and `isUsable` judge the result afterwards.
Section section(const std::vector<NotesBlock>& blocks, std::size_t index, const RegularExpression& own) {
    const NotesBlock& first = blocks[index];
    Section found{first.text, {}};
    // A long paragraph that names the version is content itself, so it serves as both title and
    // first body block, and only the list items directly after it are added.
    if (!first.kind.isHeading() && length(first.text) > shortLine) {
        found.body.push_back(first);
        for (std::size_t next = index + 1;
             next < blocks.size() && blocks[next].kind.kind() == NotesBlock::Kind::Case::item; ++next) {
            found.body.push_back(blocks[next]);
        }
        return found;
    }
    NotesBlock::Kind start = first.kind;
    std::size_t total = 0;
    bool hasContent = false;
    for (std::size_t next = index + 1; next < blocks.size(); ++next) {
        const NotesBlock& block = blocks[next];
        if (endsSection(block, start, hasContent)) {
            break;
        }
        const bool isOwn = own.containsMatch(block.text);
        // A block that names the wanted version too does not stop the section, even if it also
        // mentions another one.
        if (!isOwn && anyVersion().containsMatch(block.text) &&
            (block.kind.isHeading() || announcesOtherVersion(block))) {
            break;
        }
        const std::size_t blockLength = length(block.text);
        // Until real content appears, a closer title replaces the first. After the text "2.1", a
        // level 3 heading "New in 2.1" restarts the section, discards the lines in between and
        // makes level 3 the one that later headings are measured against.
        if (!hasContent && isOwn && (block.kind.isHeading() || blockLength <= shortLine)) {
            found = Section{block.text, {}};
            start = block.kind;
            total = 0;
            continue;
        }
        // The block is counted before the test, so the one that would pass the limit is left out
        // whole: 3990 plus 20 characters stops the section.
        total += blockLength;
        if (found.body.size() >= maxSectionBlocks || total > maxSectionCharacters) {
            break;
        }
        found.body.push_back(block);
        // Short text lines and headings do not count as content, so a subtitle under the version
        // line leaves the restart above possible.
        if (block.kind.kind() == NotesBlock::Kind::Case::item || blockLength > 24) {
            hasContent = true;
        }
    }
    return found;
}

bool hasLetterOrNumber(std::string_view text) {
    const auto characters = text::characters(text);
    return std::any_of(characters.begin(), characters.end(), text::isLetterOrNumber);
}

/// A text block that starts with a bullet sign and a space, as the item it stands for.
std::optional<NotesBlock> asItem(const NotesBlock& block) {
    if (block.kind.kind() != NotesBlock::Kind::Case::text) {
        return std::nullopt;
    }
    static const std::set<std::string_view> bullets{"-", "+", "*", "\u2022", "\u2013"};
    const auto characters = text::characters(block.text);
    if (characters.size() < 2 || !bullets.contains(characters[0]) || characters[1] != " ") {
        return std::nullopt;
    }
    // `size()` counts bytes, as `substr` needs: the round bullet takes three in UTF-8, so the rest
    // starts at byte 4.
    const std::size_t restStart = characters[0].size() + 1;
    return NotesBlock{NotesBlock::Kind::item(),
                      std::string(text::trimmingWhitespace(std::string_view(block.text).substr(restStart)))};
}

bool isJunk(const NotesBlock& block) {
    return length(block.text) <= 90 && junk().containsMatch(block.text);
}

/// Headings, short lines and shop or download lines that trail a section say nothing about it.
bool isTrailingClutter(const NotesBlock& block) {
    if (block.kind.isHeading()) {
        return true;
    }
    // List items are never clutter, however short.
    if (block.kind.kind() != NotesBlock::Kind::Case::text) {
        return false;
    }
    const std::size_t blockLength = length(block.text);
    return blockLength <= 11 || (blockLength <= 90 && junk().containsMatch(block.text));
}

// Bullets are turned into items before the tail is trimmed. As text, "- Bug fixes" has 11
// characters and would be cut from the end; as an item it stays. Trimming repeats until a block
// worth keeping is last, and may leave nothing, which `isUsable` then refuses.
std::vector<NotesBlock> tidy(const std::vector<NotesBlock>& blocks) {
    std::vector<NotesBlock> kept;
    kept.reserve(blocks.size());
    for (const NotesBlock& block : blocks) {
        if (!hasLetterOrNumber(block.text) || noise().containsMatch(block.text)) {
            continue;
        }
        if (auto item = asItem(block)) {
            kept.push_back(std::move(*item));
        } else {
            kept.push_back(block);
        }
    }
    while (!kept.empty() && isTrailingClutter(kept.back())) {
        kept.pop_back();
    }
    return kept;
}

// Expects blocks that `tidy` has cleaned. Every test must pass; a failure sends `excerpt` on to
// its next candidate.
bool isUsable(const std::vector<NotesBlock>& blocks, const RegularExpression& own) {
    if (blocks.empty()) {
        return false;
    }
    std::size_t total = 0;
    for (const NotesBlock& block : blocks) {
        total += length(block.text);
    }
    if (total < 40) {
        return false;
    }
    if (std::any_of(blocks.begin(), blocks.end(),
                    [](const NotesBlock& block) { return markup().containsMatch(block.text); })) {
        return false;
    }
    const auto junkCount = static_cast<std::size_t>(std::count_if(blocks.begin(), blocks.end(), isJunk));
    // Whole-number form of "more than 30 percent": 3 junk lines of 10 pass, 4 of 10 do not.
    if (10 * junkCount > 3 * blocks.size()) {
        return false;
    }
    // At least one block has to read like prose: 25 characters or more with a space, and not a
    // short shop or download line.
    const bool hasSentence = std::any_of(blocks.begin(), blocks.end(), [](const NotesBlock& block) {
        const std::size_t blockLength = length(block.text);
        return blockLength >= 25 && block.text.find(' ') != std::string::npos &&
               (blockLength > 90 || !junk().containsMatch(block.text));
    });
    if (!hasSentence) {
        return false;
    }
    std::set<std::string_view> distinct;
    for (const NotesBlock& block : blocks) {
        distinct.insert(block.text);
    }
    // Rejects text that repeats itself: 4 blocks with 2 distinct texts fail, 3 with 2 pass.
    if (blocks.size() >= 2 * distinct.size()) {
        return false;
    }
    // Two or more short lines naming the version look like a list of files or links rather than
    // notes.
    const auto namingLines = std::count_if(blocks.begin(), blocks.end(), [&own](const NotesBlock& block) {
        return length(block.text) <= 30 && own.containsMatch(block.text);
    });
    return namingLines < 2;
}

/// 0 for headings, 1 for short blocks, 2 for long ones.
int priority(const NotesBlock& block) {
    if (block.kind.isHeading()) {
        return 0;
    }
    return length(block.text) <= shortLine ? 1 : 2;
}

} // namespace

// Returns the first usable section, not the best of all. The result is empty when the version has
// no number, no block names it, or none of the sections tried is usable.
std::optional<ReleaseNotesExcerpt> excerpt(const std::vector<NotesBlock>& blocks, std::string_view version) {
    const auto own = versionPattern(version);
    if (!own) {
        return std::nullopt;
    }
    std::vector<std::pair<int, std::size_t>> candidates;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        if (own->containsMatch(blocks[index].text)) {
            candidates.emplace_back(priority(blocks[index]), index);
        }
    }
    // Pairs sort by priority and then by index, so a heading at block 7, (0, 7), is tried before a
    // short line at block 3, (1, 3), and equals keep page order.
    std::sort(candidates.begin(), candidates.end());
    const std::size_t tried = std::min(candidates.size(), maxCandidates);
    for (std::size_t candidate = 0; candidate < tried; ++candidate) {
        Section found = section(blocks, candidates[candidate].second, *own);
        auto body = tidy(found.body);
        if (isUsable(body, *own)) {
            return ReleaseNotesExcerpt{std::move(found.title), std::move(body)};
        }
    }
    return std::nullopt;
}

} // namespace td::ReleaseNotesText
