/*
 * Checks the rules that decide which versions, links and installers found for a product may be
 * kept. Most tests run a table of inputs with the expected verdict through one predicate and print
 * the input when a row fails. The small predicates for versions, domains, hosts and file types
 * come first, then the two cleaning functions whose results reflect the same rules. The tables
 * share one list of vendor domains and one of extra installer hosts, so a change to either list
 * shifts verdicts in several tests.
 */
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using namespace ReleaseValidator;

// Throws on text that doesn't parse, so a mistyped table row fails its test with the text in the
// message instead of dereferencing an empty optional.
URL url(std::string_view text) {
    auto parsed = URL::parse(text);
    if (!parsed) {
        throw std::invalid_argument("not a URL: " + std::string(text));
    }
    return *parsed;
}

const std::vector<std::string> vendorDomains{"vendor.com", "Vendor-Audio.DE"};
const std::vector<std::string> installerHosts{"cdn.example.net"};

TEST(ReleaseValidator, VersionsAreShortDottedNumbers) {
    // The limits show in pairs of rows: six numbers pass and seven fail, six digits pass and seven
    // fail, in the first number as in later ones. Spaces, tabs and no-break spaces around the
    // version are tolerated, but a trailing newline is not, nor is a space inside. Digits must be
    // ASCII, so Arabic-Indic ones fail.
    const std::pair<std::string_view, bool> cases[] = {
        {"1", true},
        {"1.2.3", true},
        {"1.2.3.4.5.6", true},
        {"123456.0", true},
        {"  2.0 ", true},
        {"\t10.4.1\u00a0", true},
        {"1.2.3.4.5.6.7", false},
        {"1234567", false},
        {"1.1234567", false},
        {"", false},
        {"   ", false},
        {"1..2", false},
        {"1.", false},
        {".1", false},
        {"v1.2", false},
        {"1 .2", false},
        {"1.2\n", false},
        {"1.2b", false},
        {"+1", false},
        {"\u0661.\u0662", false},
    };
    for (const auto& [text, expected] : cases) {
        // The quotes make rows that differ only in blanks readable in a failure message.
        EXPECT_EQ(isVersion(text), expected) << '"' << text << '"';
    }
}

TEST(ReleaseValidator, LinksMustBeHTTPSOnAVendorDomain) {
    const std::pair<std::string_view, bool> cases[] = {
        {"https://vendor.com/", true},          {"https://www.vendor.com/downloads", true},
        {"https://eu.dl.vendor.com/a", true},   {"HTTPS://WWW.Vendor.COM/a", true},
        {"https://vendor.com:8443/a", true},    {"https://vendor-audio.de/a", true},
        {"https://myvendor.com/", false},       {"https://vendor.com.evil.net/", false},
        {"https://vendor.community/", false},   {"http://vendor.com/", false},
        {"ftp://vendor.com/", false},           {"https://vendor.com@evil.net/", false},
        {"https://evil.net/vendor.com", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isOnDomain(url(text), vendorDomains), expected) << text;
    }
    // Without domains nothing is accepted; an empty list doesn't mean "no restriction".
    EXPECT_FALSE(isOnDomain(url("https://vendor.com/"), {}));
    EXPECT_FALSE(isOnDomain(url("https://vendor.com/"), {""}));
}

TEST(ReleaseValidator, InstallerHostsAreVendorDomainsOrListedHostsExactly) {
    // The two lists match differently. Vendor domains include their subdomains, as dl.vendor.com
    // shows, while a listed host stands for itself alone: eu.cdn.example.net and example.net both
    // fail beside cdn.example.net. Being listed doesn't lift the https rule.
    const std::pair<std::string_view, bool> cases[] = {
        {"https://dl.vendor.com/a.dmg", true},   {"https://cdn.example.net/a.dmg", true},
        {"https://CDN.Example.NET/a.dmg", true}, {"https://eu.cdn.example.net/a.dmg", false},
        {"https://example.net/a.dmg", false},    {"http://cdn.example.net/a.dmg", false},
        {"http://vendor.com/a.dmg", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isInstallerHost(url(text), vendorDomains, installerHosts), expected) << text;
    }
}

TEST(ReleaseValidator, InstallerFilesAreKnownByTheirExtension) {
    // The extension comes from the last path component after percent-decoding, so Synth%2Ezip
    // counts as a zip. The query is ignored both ways: ?x=1 after a zip does no harm, and
    // ?file=a.zip doesn't make a page a file. A bare .zip has no stem and so no extension.
    const std::pair<std::string_view, bool> cases[] = {
        {"https://vendor.com/Synth.dmg", true},
        {"https://vendor.com/Synth.PKG", true},
        {"https://vendor.com/a/Synth.zip?x=1", true},
        {"https://vendor.com/Synth%2Ezip", true},
        {"https://vendor.com/Synth.7z", true},
        {"https://vendor.com/Synth.tar.gz", false},
        {"https://vendor.com/downloads", false},
        {"https://vendor.com/.zip", false},
        {"https://vendor.com/", false},
        {"https://vendor.com/page?file=a.zip", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isInstallerFile(url(text)), expected) << text;
    }
}

TEST(ReleaseValidator, CleaningKeepsPagesOnTheVendorsDomains) {
    // An installer with a foreign http address, a slash in its name and size 0. It comes back
    // untouched in the expected results, because clean leaves installers to cleanInstaller.
    const FoundInstaller unexamined{url("http://evil.net/x.exe"), "/x", 0};
    const FoundRelease release{" 2.1.0\t", url("https://vendor.com/download"),
                               url("https://www.vendor.com/notes"), unexamined};
    EXPECT_EQ(clean(release, vendorDomains),
              (FoundRelease{"2.1.0", release.downloadURL, release.releaseNotesURL, unexamined}));

    // The download link must lead to a page: a link straight to an installer file costs the whole
    // release, even on the vendor's domain.
    FoundRelease zipDownload = release;
    zipDownload.downloadURL = url("https://vendor.com/Synth.zip");
    EXPECT_EQ(clean(zipDownload, vendorDomains), std::nullopt);

    FoundRelease foreignDownload = release;
    foreignDownload.downloadURL = url("https://mirror.net/download");
    EXPECT_EQ(clean(foreignDownload, vendorDomains), std::nullopt);

    FoundRelease badVersion = release;
    badVersion.rawVersion = "2.1 beta";
    EXPECT_EQ(clean(badVersion, vendorDomains), std::nullopt);

    // Bad notes are milder than a bad download: the release survives and loses just this link. The
    // three addresses break one rule each: installer file, foreign host, plain http.
    for (const auto* notes :
         {"https://vendor.com/Synth.pkg", "https://blog.net/notes", "http://vendor.com/notes"}) {
        FoundRelease badNotes = release;
        badNotes.releaseNotesURL = url(notes);
        EXPECT_EQ(clean(badNotes, vendorDomains),
                  (FoundRelease{"2.1.0", release.downloadURL, std::nullopt, unexamined}))
            << notes;
    }

    // Absent links need no domain, so a version on its own passes even with an empty domain list.
    const FoundRelease bare{"3", std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(clean(bare, {}), bare);
}

TEST(ReleaseValidator, InstallersNeedAnAcceptedAddressNameAndSize) {
    // With the four characters of ".dmg" this makes a name of exactly 200, the longest accepted;
    // one more letter is refused.
    const std::string longStem(196, 'a');
    // Each "e" plus combining accent is two code points and three bytes, so this stem has 392 code
    // points and 588 bytes but 196 visible letters. Its row is accepted, which shows that the
    // limit counts neither bytes nor code points as written.
    std::string decomposedStem;
    for (int i = 0; i < 196; ++i) {
        decomposedStem += "e\u0301";
    }
    struct Case {
        std::string_view address;
        // Owns its text, unlike the address: some rows build the name with +, and a view of that
        // temporary would dangle once the table is made.
        std::string fileName;
        std::optional<std::int64_t> size;
        bool accepted;
    };
    const Case cases[] = {
        {"https://dl.vendor.com/Synth.dmg", "Synth 2.1.dmg", 1, true},
        {"https://cdn.example.net/get?id=7", "Synth.DMG", std::nullopt, true},
        {"https://vendor.com/download", "Synth.zip.pkg", 5000, true},
        {"https://vendor.com/Synth.pkg", "Synth.pkg", std::nullopt, true},
        {"https://vendor.com/Synth.tar.gz", "Synth.pkg", std::nullopt, true},
        {"https://vendor.com/Synth.zip", "Synth.dmg", std::nullopt, false},
        {"https://vendor.com/Synth.mpkg", "Synth.pkg", std::nullopt, false},
        {"https://vendor.com/Synth.EXE", "Synth.pkg", std::nullopt, false},
        {"https://eu.cdn.example.net/Synth.dmg", "Synth.dmg", std::nullopt, false},
        {"http://vendor.com/Synth.dmg", "Synth.dmg", std::nullopt, false},
        {"https://vendor.com/a", longStem + ".dmg", std::nullopt, true},
        {"https://vendor.com/a", longStem + "a.dmg", std::nullopt, false},
        {"https://vendor.com/a", decomposedStem + ".dmg", std::nullopt, true},
        {"https://vendor.com/a", "Synth.zip", std::nullopt, false},
        {"https://vendor.com/a", "Synth", std::nullopt, false},
        {"https://vendor.com/a", "Synth.dmg.zip", std::nullopt, false},
        {"https://vendor.com/a", ".Synth.dmg", std::nullopt, false},
        {"https://vendor.com/a", ".dmg", std::nullopt, false},
        {"https://vendor.com/a", "../Synth.dmg", std::nullopt, false},
        {"https://vendor.com/a", "Folder/Synth.dmg", std::nullopt, false},
        {"https://vendor.com/a", "Synth:2.dmg", std::nullopt, false},
        {"https://vendor.com/a", "Synth\t2.dmg", std::nullopt, false},
        {"https://vendor.com/a", "Synth\u202egmd.pkg", std::nullopt, false},
        {"https://vendor.com/a", "Synth\xff.dmg", std::nullopt, false},
        {"https://vendor.com/a", "Synth.dmg", 0, false},
        {"https://vendor.com/a", "Synth.dmg", -1, false},
    };
    for (const auto& c : cases) {
        const FoundInstaller installer{url(c.address), c.fileName, c.size};
        // An accepted installer must come back equal to what went in: cleaning judges it and
        // changes nothing.
        EXPECT_EQ(cleanInstaller(installer, vendorDomains, installerHosts),
                  c.accepted ? std::optional(installer) : std::nullopt)
            << c.address << " " << c.fileName;
    }
}

} // namespace
} // namespace td
