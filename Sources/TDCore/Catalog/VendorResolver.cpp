/*
 * Derives a vendor key from a bundle identifier or, failing that, from Audio Unit names. key()
 * first tries organization(); when that gives nothing or a generic word, it takes the first Audio
 * Unit name that has a maker part. Both routes end in slug(), so they give keys of the same form,
 * and the alias table then maps different spellings of one maker to a single key.
 */
#include "TDCore/Catalog/VendorResolver.hpp"

#include "TDCore/Catalog/TextEndScan.hpp"
#include "TDCore/Catalog/VendorTable.hpp"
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

bool looksLikeTLD(std::string_view segment) {
    static constexpr std::array<std::string_view, 14> domains{"com", "net",  "org",    "io",    "edu",
                                                              "gov", "info", "biz",    "audio", "music",
                                                              "app", "dev",  "studio", "local"};
    if (std::find(domains.begin(), domains.end(), segment) != domains.end()) {
        return true;
    }
    // Any two ASCII letters pass as a country code, such as "de". The listed domains are lower
    // case, so the segment must be lowered before the call.
    return segment.size() == 2 && isASCIILetter(segment[0]) && isASCIILetter(segment[1]);
}

/// The first three non-empty pieces of `text` between `separator`s, and how many pieces there
/// are, counted up to four.
struct LeadingPieces {
    std::array<std::string_view, 3> pieces;
    std::size_t count = 0;
};

LeadingPieces leadingPieces(std::string_view text, char separator) {
    LeadingPieces out;
    std::size_t start = 0;
    // Empty pieces are skipped, so "com..acme" gives "com" and "acme" with a count of 2. The
    // pieces are views into `text`, which must outlive them.
    while (start <= text.size() && out.count < 4) {
        const auto end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            if (out.count < out.pieces.size()) {
                out.pieces[out.count] = text.substr(start, end - start);
            }
            ++out.count;
        }
        start = end + 1;
    }
    return out;
}

/// `name` without a company suffix at its end ("LLC", "Inc.", "Ltd", "GmbH", "AB", "Co.", any letter
/// case) with the white space and the comma before it; none when it has none.
std::optional<std::string> withoutCompanySuffix(std::string_view name) {
    static constexpr std::array<std::string_view, 9> suffixes{"llc",  "inc", "inc.", "ltd", "ltd.",
                                                              "gmbh", "ab",  "co",   "co."};
    const std::size_t end = textEnd::suffixEnd(name);
    for (const std::string_view suffix : suffixes) {
        const auto word = textEnd::foldedWordStart(name, end, suffix);
        if (!word) {
            continue;
        }
        std::size_t start = textEnd::whiteSpaceStart(name, *word);
        // Without white space before it, the match is part of the name: "Fab" ends in "ab" but
        // stays whole. A name that is nothing but "LLC" stays whole too.
        if (start == *word) {
            continue;
        }
        // In "Acme, Inc." the word starts at 6 and the blank at 5; the comma moves the cut to 4,
        // which leaves "Acme".
        if (start > 0 && name[start - 1] == ',') {
            --start;
        }
        std::string out(name.substr(0, start));
        out.append(name.substr(end));
        return out;
    }
    return std::nullopt;
}

} // namespace

std::string slug(std::string_view name) {
    // The suffix has to go before the filter below drops the blanks that set it apart: "Baby
    // Audio, LLC" becomes "babyaudio", not "babyaudiollc".
    const auto withoutSuffix = withoutCompanySuffix(name);
    const std::string lowered = text::lowercased(withoutSuffix ? std::string_view(*withoutSuffix) : name);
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
    return text::composed(out);
}

std::optional<std::string> vendorName(std::string_view auName) {
    const auto maker = vendorNameIn(auName);
    return maker ? std::optional(std::string(*maker)) : std::nullopt;
}

std::optional<std::string_view> vendorNameIn(std::string_view auName) {
    const auto colon = auName.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // The result is a view into `auName` and must not outlive its text; vendorName() returns a
    // copy instead.
    const auto maker = text::trimmingWhitespace(auName.substr(0, colon));
    if (maker.empty()) {
        return std::nullopt;
    }
    return maker;
}

std::optional<std::string> organization(std::string_view bundleID) {
    // Kept in a named variable because the pieces below are views into it.
    const std::string lowered = text::lowercased(bundleID);
    const auto [pieces, count] = leadingPieces(lowered, '.');
    if (count < 2) {
        return std::nullopt;
    }
    const auto& generic = VendorTable::genericSegments();
    // The generic test also turns away "au", which looksLikeTLD() alone would accept as two
    // letters.
    if (generic.contains(pieces[0]) || !looksLikeTLD(pieces[0])) {
        return std::nullopt;
    }
    // In "co.uk.acme.synth" the maker is the third piece, "acme", whereas "com.acme.synth" has it
    // second.
    const bool britishCompany = pieces[0] == "co" && pieces[1] == "uk" && count >= 3;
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
        // An identifier such as "com.juce.synth" names only a framework, so the Audio Unit names
        // decide instead.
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
    // The alias is looked up once: "com.waves.eq" gives "waves" and then "wavesaudio". A key
    // without an alias is returned as it is.
    return VendorTable::row(VendorTable::aliases(), *derived).value_or(*derived);
}

} // namespace td::VendorResolver
