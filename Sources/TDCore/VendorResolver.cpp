/*
 * Derives one short key per vendor from a plug-in's bundle ID or, failing that, its audio unit
 * names. key() drives the rest: organization() takes the maker from a reversed domain name,
 * vendorName() takes the text before a colon, and slug() brings either to the same spelling. The
 * alias table then has the last word. Apart from the suffix pattern, built on first use, the
 * functions here keep no state.
 */
#include "TDCore/VendorResolver.hpp"

#include "TDCore/SuffixPattern.hpp"
#include "TDCore/VendorTable.hpp"
#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace td::VendorResolver {
namespace {

bool isASCIILetter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Compares in lower case, so the caller lowercases first. Two ASCII letters are enough, which lets
// country codes such as "de" through without a list.
bool looksLikeTLD(std::string_view segment) {
    static constexpr std::array<std::string_view, 14> domains{"com", "net",  "org",    "io",    "edu",
                                                              "gov", "info", "biz",    "audio", "music",
                                                              "app", "dev",  "studio", "local"};
    if (std::find(domains.begin(), domains.end(), segment) != domains.end()) {
        return true;
    }
    return segment.size() == 2 && isASCIILetter(segment[0]) && isASCIILetter(segment[1]);
}

// The pieces are views into `text`, which must outlive them. Empty pieces vanish: "com..acme."
// gives "com" and "acme".
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

const SuffixPattern& companySuffix() {
    static const SuffixPattern pattern(R"((?i),?\s+(llc|inc\.?|ltd\.?|gmbh|ab|co\.?)$)", "cCdDhHbBoO.");
    return pattern;
}

} // namespace

// The company suffix goes first because its pattern needs the whitespace that the filter below
// drops: "Acme Audio, Inc." becomes "acme audio", then "acmeaudio". A name of punctuation alone
// gives an empty text.
std::string slug(std::string_view name) {
    const std::string lowered = text::lowercased(companySuffix().removingMatch(name));
    std::string out;
    out.reserve(lowered.size());
    if (text::isASCII(lowered)) {
        std::copy_if(lowered.begin(), lowered.end(), std::back_inserter(out),
                     [](char c) { return c == '-' || isASCIILetter(c) || (c >= '0' && c <= '9'); });
        return out;
    }
    for (const std::string_view character : text::characters(lowered)) {
        if (character == "-" || text::isLetterOrNumber(character)) {
            out.append(character);
        }
    }
    // Composing makes canonically equal spellings of an accented name yield the same key.
    return text::composed(out);
}

std::optional<std::string> vendorName(std::string_view auName) {
    const auto colon = auName.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto maker = text::trimmingWhitespace(auName.substr(0, colon));
    if (maker.empty()) {
        return std::nullopt;
    }
    return std::string(maker);
}

std::optional<std::string> organization(std::string_view bundleID) {
    const std::string lowered = text::lowercased(bundleID);
    const auto pieces = nonEmptyPieces(lowered, '.');
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    const auto& generic = VendorTable::genericSegments();
    if (generic.contains(std::string(pieces[0])) || !looksLikeTLD(pieces[0])) {
        return std::nullopt;
    }
    // "co.uk.acme.synth" names its maker in the third piece; "com.acme.synth" in the second.
    const bool britishCompany = pieces[0] == "co" && pieces[1] == "uk" && pieces.size() >= 3;
    std::string maker = slug(britishCompany ? pieces[2] : pieces[1]);
    if (maker.empty()) {
        return std::nullopt;
    }
    return maker;
}

std::string key(const std::optional<std::string>& bundleID, const std::vector<std::string>& auNames) {
    std::optional<std::string> derived;
    if (bundleID) {
        auto maker = organization(*bundleID);
        // A generic maker says nothing about the vendor, so it leaves `derived` empty and the
        // audio unit names get their turn.
        if (maker && !VendorTable::genericSegments().contains(*maker)) {
            derived = std::move(maker);
        }
    }
    if (!derived) {
        for (const auto& name : auNames) {
            if (const auto maker = vendorName(name)) {
                derived = slug(*maker);
                break;
            }
        }
    }
    if (!derived) {
        return std::string(unknown);
    }
    // A key without an alias row stands as it is.
    return VendorTable::row(VendorTable::aliases(), *derived).value_or(*derived);
}

} // namespace td::VendorResolver
