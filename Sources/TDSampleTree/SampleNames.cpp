/*
 * Makes up vendor names, product names and four-character codes, each without repeats. Every
 * generator builds a candidate from random picks, tries to insert its key into the set of keys
 * already given out, and draws again or alters the candidate on a clash. vendor() takes its
 * manufacturer code from code(), so vendors share one pool of codes with direct callers. All draws
 * come from random_, so the order of calls affects what later calls return.
 */
#include "TDSampleTree/SampleNames.hpp"

#include "TDCore/Catalog/ProductNamer.hpp"
#include "TDCore/Catalog/VendorTable.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace td {
namespace {

// Onsets carry the capital letter of a vendor word, so they fit only at its start; the three
// tables after them are lower-case for use inside it.
const std::vector<std::string> onsets{"K",  "Z",  "V",  "Br", "Th", "Qu", "M",  "L",  "S",  "T",
                                      "D",  "N",  "R",  "F",  "G",  "H",  "Pl", "Cr", "Gl", "St",
                                      "Sk", "Vr", "Tr", "Ol", "Ev", "Is", "Ar", "Ul", "Yr", "Dr"};
const std::vector<std::string> vowels{"a", "e", "i", "o", "u", "ae", "io", "y", "ei", "ou"};
const std::vector<std::string> middles{"rv", "l",  "n",  "x", "m", "r", "th",
                                       "nd", "sk", "lt", "v", "z", "b", "q"};
const std::vector<std::string> endings{"ane", "ora", "ix",  "elle", "ent", "is",
                                       "on",  "ar",  "ide", "ux",   "ek",  "ia"};
const std::vector<std::string> vendorSuffixes{"Audio",       "Labs",   "Sound",     "DSP",
                                              "Instruments", "Music",  "Acoustics", "Audioworks",
                                              "Devices",     "Signal", "Studio",    "Circuits"};

// With the 50 nouns below, these 70 adjectives give 3500 plain product names; suffixes and numbers
// extend that range.
const std::vector<std::string> adjectives{
    "Velvet", "Glass",   "Copper",  "Hollow",  "Amber",    "Lumen",   "Drift",  "Tidal",    "Iron",
    "Silk",   "Quartz",  "Ember",   "Frost",   "Cobalt",   "Marble",  "Sable",  "Nova",     "Polar",
    "Rustic", "Saffron", "Golden",  "Lunar",   "Obsidian", "Prism",   "Raven",  "Solar",    "Terra",
    "Umber",  "Violet",  "Willow",  "Zephyr",  "Astral",   "Bronze",  "Cinder", "Dusk",     "Echoing",
    "Fable",  "Granite", "Halcyon", "Indigo",  "Jade",     "Kinetic", "Lucid",  "Mystic",   "Nimbus",
    "Opal",   "Pale",    "Quiet",   "Rapid",   "Scarlet",  "Tempest", "Urban",  "Vapor",    "Wild",
    "Xenon",  "Young",   "Zinc",    "Arctic",  "Bold",     "Crystal", "Deep",   "Electric", "Feral",
    "Gentle", "Humble",  "Ivory",   "Juniper", "Keen",     "Liquid",  "Molten"};

// Keeps a word together with the kind of plug-in it suggests, so that a product's name and kind
// agree.
struct Noun {
    const char* word;
    SampleKind kind;
};
// The row counts set the mix of kinds: 30 effects, 14 instruments and 6 music effects. Adding rows
// of one kind shifts that mix.
const std::vector<Noun> nouns{{"Comp", SampleKind::effect},
                              {"Verb", SampleKind::effect},
                              {"Delay", SampleKind::effect},
                              {"Drive", SampleKind::effect},
                              {"Chorus", SampleKind::effect},
                              {"Limiter", SampleKind::effect},
                              {"EQ", SampleKind::effect},
                              {"Phaser", SampleKind::effect},
                              {"Gate", SampleKind::effect},
                              {"Echo", SampleKind::effect},
                              {"Flanger", SampleKind::effect},
                              {"Saturator", SampleKind::effect},
                              {"Tape", SampleKind::effect},
                              {"Console", SampleKind::effect},
                              {"Channel", SampleKind::effect},
                              {"Shimmer", SampleKind::effect},
                              {"Space", SampleKind::effect},
                              {"Room", SampleKind::effect},
                              {"Plate", SampleKind::effect},
                              {"Spring", SampleKind::effect},
                              {"Clipper", SampleKind::effect},
                              {"Maximizer", SampleKind::effect},
                              {"Exciter", SampleKind::effect},
                              {"Imager", SampleKind::effect},
                              {"Tuner", SampleKind::effect},
                              {"Meter", SampleKind::effect},
                              {"Deesser", SampleKind::effect},
                              {"Transient", SampleKind::effect},
                              {"Filter", SampleKind::effect},
                              {"Crusher", SampleKind::effect},
                              {"Synth", SampleKind::instrument},
                              {"Keys", SampleKind::instrument},
                              {"Piano", SampleKind::instrument},
                              {"Strings", SampleKind::instrument},
                              {"Bass", SampleKind::instrument},
                              {"Pad", SampleKind::instrument},
                              {"Organ", SampleKind::instrument},
                              {"Drums", SampleKind::instrument},
                              {"Sampler", SampleKind::instrument},
                              {"Choir", SampleKind::instrument},
                              {"Brass", SampleKind::instrument},
                              {"Mallets", SampleKind::instrument},
                              {"Pluck", SampleKind::instrument},
                              {"Lead", SampleKind::instrument},
                              {"Vocoder", SampleKind::musicEffect},
                              {"Arpeggiator", SampleKind::musicEffect},
                              {"Harmonizer", SampleKind::musicEffect},
                              {"Sidechain", SampleKind::musicEffect},
                              {"Ducker", SampleKind::musicEffect},
                              {"Gater", SampleKind::musicEffect}};
const std::vector<std::string> productSuffixes{"2",  "3",    "4",      "MkII", "Pro",
                                               "XL", "Lite", "Studio", "One",  "Plus"};

/// Identifier segments and keys that the inventory treats specially; a sample vendor avoids them.
constexpr std::array<std::string_view, 12> reservedSlugs{"unknown", "plugin", "plugins", "audio",
                                                         "juce",    "apple",  "company", "example",
                                                         "vst",     "studio", "music",   "app"};

// Digits are kept as well as letters, while spaces and punctuation go: "Pro-Q 2" becomes "proq2".
// The casts matter because passing a negative char to these functions is undefined.
std::string lettersOnly(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

} // namespace

// A short word is onset, vowel, middle and ending: "K", "a", "rv" and "ane" give "Karvane". In
// about 60 percent of cases another middle and vowel go in before the last two parts, as in
// "Kalorvane".
std::string SampleNames::vendorWord() {
    std::string word = random_.pick(onsets) + random_.pick(vowels);
    if (random_.percent(60)) {
        word += random_.pick(middles) + random_.pick(vowels);
    }
    return word + random_.pick(middles) + random_.pick(endings);
}

SampleVendor SampleNames::vendor() {
    while (true) {
        std::string name = vendorWord();
        if (random_.percent(70)) {
            name += " " + random_.pick(vendorSuffixes);
        }
        std::string slug = lettersOnly(name);
        // The slug is compared as a whole and includes the suffix: "Karvane Studio" is looked up
        // as "karvanestudio", so the reserved "studio" does not match it.
        const bool reserved =
            std::find(reservedSlugs.begin(), reservedSlugs.end(), slug) != reservedSlugs.end() ||
            VendorTable::genericSegments().contains(slug) || VendorTable::aliases().contains(slug) ||
            VendorTable::displayNames().contains(slug);
        // The order of the tests matters: a reserved slug is turned down before it can enter the
        // set. The insertion both checks for a repeat and records the slug.
        if (reserved || !vendorSlugs_.insert(slug).second) {
            continue;
        }
        // The code is drawn only once the name is accepted, so rejected names use up no codes. It
        // also has to come before the name is moved into the result.
        std::string manufacturer = code(name);
        return SampleVendor{std::move(name), std::move(slug), std::move(manufacturer)};
    }
}

SampleProductName SampleNames::product() {
    // The attempt number counts the clashes within this one call and starts again at 0 for the
    // next product.
    for (unsigned attempt = 0;; ++attempt) {
        const Noun& noun = nouns[random_.below(nouns.size())];
        std::string name = fmt::format("{} {}", random_.pick(adjectives), noun.word);
        // The first nine attempts add a suffix in about 15 percent of cases; from the tenth on
        // every name gets one, which opens up more combinations once plain pairs keep clashing.
        if (attempt > 8 || random_.percent(15)) {
            name.append(" ").append(random_.pick(productSuffixes));
        }
        // From the 42nd attempt a number follows the suffix too, as in "Velvet Comp Pro 57", to
        // widen the choice when many names are taken.
        if (attempt > 40) {
            name.append(" ").append(std::to_string(random_.between(5, 99)));
        }
        // Uniqueness is judged by the key from ProductNamer, not by the spelling, so two different
        // names that share a key count as a repeat.
        if (productKeys_.insert(ProductNamer::nameKey(name)).second) {
            return SampleProductName{std::move(name), noun.kind};
        }
    }
}

// Starts from the first four letters or digits of the text, filled up with "x": "Karvane Audio"
// gives "Karv" and "EQ" gives "Eqxx". An empty text gives "Xxxx".
std::string SampleNames::code(std::string_view from) {
    std::string letters = lettersOnly(from);
    std::string candidate = letters.substr(0, 4);
    while (candidate.size() < 4) {
        candidate.push_back('x');
    }
    // Only the first character is raised, and the alphabet below has no capitals, so the other
    // three stay lower-case letters or digits. A leading digit is left as it is.
    candidate[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(candidate[0])));
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Each clash replaces one character at position 1, 2 or 3 and keeps earlier replacements, so
    // the candidate drifts away from the name while its first character stays. That leaves 36 × 36
    // × 36 = 46656 codes for each first character, and the loop ends only when it hits a free one.
    while (!codes_.insert(candidate).second) {
        candidate[1 + random_.below(3)] = alphabet[random_.below(alphabet.size())];
    }
    return candidate;
}

} // namespace td
