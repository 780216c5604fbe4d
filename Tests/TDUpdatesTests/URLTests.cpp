/*
 * Checks how URL reads, writes, resolves, encodes and compares addresses, with tables of inputs
 * and the results they must give. An address reaches a URL by one of two readers, a direct one for
 * plain web addresses and libcurl for the rest, so one table runs both and holds them to the same
 * answer. Further tests read a URL's text back in, resolve references against a base and list what
 * must be refused. A refusal shows as an empty result, which is why the loops assert a value
 * before they look at its parts. The tests share no state and can run in any order.
 */
#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/HTTP/URLParsers.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(URL, ParsesAbsoluteAddressesIntoTheirParts) {
    // The UTF-8 host is split into two literals because a hex escape takes in every hex digit
    // after it: unsplit, the "c" of "cher" would become part of \xBC.
    const struct {
        const char* text;
        const char* scheme;
        const char* host;
        // The port as written, so nullopt when the address names none. The effective port then
        // falls back on the scheme: 443 for the https row without a port, 80 for http, and still
        // nullopt for ftp and file.
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
        std::optional<int> effectivePort;
    } cases[] = {
        {"https://Example.COM/a/b?x=1&y=2#top", "https", "Example.COM", std::nullopt, "/a/b", "x=1&y=2", 443},
        {"HTTP://host:8080", "http", "host", 8080, "/", std::nullopt, 8080},
        {"http://user:pw@Ex%41mple.com:81/p%20q", "http", "Ex%41mple.com", 81, "/p%20q", std::nullopt, 81},
        {"http://b\xC3\xBC"
         "cher.de/",
         "http", "b%C3%BCcher.de", std::nullopt, "/", std::nullopt, 80},
        {"https://[::1]:8443/x?a", "https", "[::1]", 8443, "/x", "a", 8443},
        {"file:///etc/hosts", "file", "", std::nullopt, "/etc/hosts", std::nullopt, std::nullopt},
        {"ftp://files.example/pub", "ftp", "files.example", std::nullopt, "/pub", std::nullopt, std::nullopt},
        // The host reported is the one a request goes to, where the text could be read otherwise.
        {"http://a.example\\@b.example/", "http", "b.example", std::nullopt, "/", std::nullopt, 80},
        {"http://0x7f.1:8/", "http", "127.0.0.1", 8, "/", std::nullopt, 8},
    };
    for (const auto& c : cases) {
        const auto url = URL::parse(c.text);
        // ASSERT leaves the test at the first address that does not parse, since the lines below
        // dereference the result. The EXPECT lines let the remaining parts and rows run on after a
        // mismatch.
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->effectivePort(), c.effectivePort) << c.text;
    }
    // The host keeps its capitals in the text; letter case is set aside only when origins are
    // compared.
    EXPECT_EQ(URL::parse("https://Example.COM/a/b?x=1#top")->text(), "https://Example.COM/a/b?x=1#top");
    // The fragment comes without its "#".
    EXPECT_EQ(URL::parse("https://example.com/a/b#top")->fragment(), "top");
}

// Compares two readings of one address; the text serves only to label failures. The operator==
// check stands beside the accessors so that equality itself is covered, not just the parts it
// should agree with.
void expectSameParts(const URL& direct, const URL& curl, std::string_view text) {
    EXPECT_EQ(direct.text(), curl.text()) << text;
    EXPECT_EQ(direct.scheme(), curl.scheme()) << text;
    EXPECT_EQ(direct.host(), curl.host()) << text;
    EXPECT_EQ(direct.port(), curl.port()) << text;
    EXPECT_EQ(direct.path(), curl.path()) << text;
    EXPECT_EQ(direct.query(), curl.query()) << text;
    EXPECT_EQ(direct.fragment(), curl.fragment()) << text;
    EXPECT_EQ(direct, curl) << text;
}

// Plain web addresses are read without libcurl; both readers must give the same URL, and whatever
// the direct reader is not sure of goes to libcurl.
TEST(URL, ReadsPlainAddressesDirectlyToWhatLibcurlReads) {
    using std::nullopt;
    // Some rows show libcurl rewriting the address, which is why the direct reader must leave them
    // alone. In "/a/./b/../c" the "." goes and ".." takes "b" with it, leaving "/a/c". In "1.2.3"
    // the last number fills the two remaining bytes, giving 1.2.0.3.
    const struct {
        const char* text;
        bool direct;
        const char* expected; // the text form, nullptr for no address
        const char* host;
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    } cases[] = {
        {"https://cdn.vendor7.example/files/product7-3.2.7.dmg", true,
         "https://cdn.vendor7.example/files/product7-3.2.7.dmg", "cdn.vendor7.example", nullopt,
         "/files/product7-3.2.7.dmg", nullopt, nullopt},
        {"HtTpS://Www.Vendor.EXAMPLE/A", true, "https://Www.Vendor.EXAMPLE/A", "Www.Vendor.EXAMPLE", nullopt,
         "/A", nullopt, nullopt},
        {"http://host", true, "http://host/", "host", nullopt, "/", nullopt, nullopt},
        {"http://host?x=1", true, "http://host/?x=1", "host", nullopt, "/", "x=1", nullopt},
        {"http://host#top", true, "http://host/#top", "host", nullopt, "/", nullopt, "top"},
        {"http://host:80/", true, "http://host:80/", "host", 80, "/", nullopt, nullopt},
        {"https://host:443", true, "https://host:443/", "host", 443, "/", nullopt, nullopt},
        {"http://host:1/", true, "http://host:1/", "host", 1, "/", nullopt, nullopt},
        {"http://host:65535/", true, "http://host:65535/", "host", 65535, "/", nullopt, nullopt},
        {"http://host:0/", false, "http://host:0/", "host", 0, "/", nullopt, nullopt},
        {"http://host:0080/", false, "http://host:80/", "host", 80, "/", nullopt, nullopt},
        {"http://host:/", false, "http://host/", "host", nullopt, "/", nullopt, nullopt},
        {"http://host:65536/", false, nullptr, "", nullopt, "", nullopt, nullopt},
        {"http://host:8a/", false, nullptr, "", nullopt, "", nullopt, nullopt},
        {"http://h/a/./b/../c", false, "http://h/a/c", "h", nullopt, "/a/c", nullopt, nullopt},
        {"http://h/a/..", false, "http://h/", "h", nullopt, "/", nullopt, nullopt},
        {"http://h/a/.b/..c/...", true, "http://h/a/.b/..c/...", "h", nullopt, "/a/.b/..c/...", nullopt,
         nullopt},
        {"http://h//a/", true, "http://h//a/", "h", nullopt, "//a/", nullopt, nullopt},
        {"http://h/a?x/../y#z/./w", true, "http://h/a?x/../y#z/./w", "h", nullopt, "/a", "x/../y", "z/./w"},
        {"http://h/a?b?c#d?e/f", true, "http://h/a?b?c#d?e/f", "h", nullopt, "/a", "b?c", "d?e/f"},
        {"http://h/a#b#c", false, "http://h/a#b#c", "h", nullopt, "/a", nullopt, "b#c"},
        {"http://h/?", false, "http://h/", "h", nullopt, "/", nullopt, nullopt},
        {"http://h/#", false, "http://h/", "h", nullopt, "/", nullopt, nullopt},
        {"http://h/p;q=1,2:3@4!$&'()*+~_", true, "http://h/p;q=1,2:3@4!$&'()*+~_", "h", nullopt,
         "/p;q=1,2:3@4!$&'()*+~_", nullopt, nullopt},
        {"http://h/%7Eu/a%20b?q=%2F", true, "http://h/%7Eu/a%20b?q=%2F", "h", nullopt, "/%7Eu/a%20b", "q=%2F",
         nullopt},
        {"http://h/%zz", false, "http://h/%zz", "h", nullopt, "/%zz", nullopt, nullopt},
        {"http://a.example./", true, "http://a.example./", "a.example.", nullopt, "/", nullopt, nullopt},
        {"http://a-b.c1.2.3.4/", true, "http://a-b.c1.2.3.4/", "a-b.c1.2.3.4", nullopt, "/", nullopt,
         nullopt},
        {"http://1.2.3.4/", false, "http://1.2.3.4/", "1.2.3.4", nullopt, "/", nullopt, nullopt},
        {"http://1.2.3/", false, "http://1.2.0.3/", "1.2.0.3", nullopt, "/", nullopt, nullopt},
        {"http://0x7f.1/", false, "http://127.0.0.1/", "127.0.0.1", nullopt, "/", nullopt, nullopt},
        {"http://user@h/", false, "http://user@h/", "h", nullopt, "/", nullopt, nullopt},
        {"http://a.example\\@b.example/", false, "http://a.example\\@b.example/", "b.example", nullopt, "/",
         nullopt, nullopt},
        {"http://a_b.example/", false, "http://a_b.example/", "a_b.example", nullopt, "/", nullopt, nullopt},
        {"http://h/a|b", false, "http://h/a|b", "h", nullopt, "/a|b", nullopt, nullopt},
        {"http://h/a b", false, nullptr, "", nullopt, "", nullopt, nullopt},
        {"ftp://h/x", false, "ftp://h/x", "h", nullopt, "/x", nullopt, nullopt},
        {"http:///x", false, nullptr, "", nullopt, "", nullopt, nullopt},
    };
    for (const auto& c : cases) {
        const auto direct = urlparsing::plainWebAddress(c.text);
        const auto curl = urlparsing::throughCurl(c.text);
        const auto url = URL::parse(c.text);
        // Checks the choice of reader itself, so a direct reader that grows bolder or more
        // cautious fails here even when the resulting URL is the same.
        EXPECT_EQ(direct.has_value(), c.direct) << c.text;
        // A refused address has no parts to compare, so the row's remaining columns are unused.
        // Both URL::parse and libcurl must refuse it.
        if (!c.expected) {
            EXPECT_FALSE(url) << c.text;
            EXPECT_FALSE(curl) << c.text;
            continue;
        }
        ASSERT_TRUE(url) << c.text;
        ASSERT_TRUE(curl) << c.text;
        EXPECT_EQ(url->text(), c.expected) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
        // Runs for each accepted row, whichever reader URL::parse went through; the direct result
        // is compared only where there is one.
        expectSameParts(*url, *curl, c.text);
        if (direct) {
            expectSameParts(*direct, *curl, c.text);
        }
    }
    EXPECT_TRUE(urlparsing::plainWebAddress("https://h/" + std::string(4086, 'a')));
    EXPECT_FALSE(urlparsing::plainWebAddress("https://h/" + std::string(4087, 'a')));
}

// libcurl writes a host with its escapes decoded; the text keeps it as the host is reported, so
// that it reads back to the same host and stays UTF-8 where the address was.
TEST(URL, WritesTheHostInTheTextAsItIsReported) {
    const struct {
        const char* text;
        // Escapes already in the host stay as they are (%41 is not turned into "A"), while raw
        // bytes beyond ASCII are escaped, so C3 BC becomes %C3%BC.
        const char* expected;
        const char* host;
    } cases[] = {
        {"http://a%ffb.example/x", "http://a%ffb.example/x", "a%ffb.example"},
        {"http://b\xC3\xBC"
         "cher.de/",
         "http://b%C3%BCcher.de/", "b%C3%BCcher.de"},
        {"http://user:pw@Ex%41mple.com:81/p", "http://user:pw@Ex%41mple.com:81/p", "Ex%41mple.com"},
        {"http://a.example%5C@b%2Eexample/", "http://a.example%5C@b%2Eexample/", "b%2Eexample"},
        {"http://[::1]:8/", "http://[::1]:8/", "[::1]"},
    };
    for (const auto& c : cases) {
        const auto url = URL::parse(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->text(), c.expected) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        // Reading the text again must change nothing. If "%" were escaped anew, "b%C3%BCcher.de"
        // would come back as "b%25C3%25BCcher.de" and name another host.
        const auto again = URL::parse(url->text());
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->text(), url->text()) << c.text;
        EXPECT_EQ(again->host(), url->host()) << c.text;
    }
}

TEST(URL, RefusesWhatIsNoAbsoluteAddress) {
    for (const char* text : {"", "/relative/path", "example.com/x", "http://", "http:///x", "https://a b/",
                             "http://example.com/a b", "mailto:someone@example.com", "://x", "1http://x"}) {
        EXPECT_FALSE(URL::parse(text)) << text;
    }
    using namespace std::string_view_literals;
    // The sv suffix matters: it keeps the zero byte and what follows in the view, where a plain C
    // string would end at "a.example" and be accepted.
    EXPECT_FALSE(URL::parse("http://a.example\0.b.example/"sv)) << "a text the parser would cut short";
    // References are held to the same rule, or this one would be taken for "/y".
    EXPECT_FALSE(URL::parse("http://a.example/x")->resolving("/y\0z"sv));
    // libcurl escapes a decoded "%" in a host again each time it writes the address.
    EXPECT_FALSE(URL::parse("http://%253/"));
    // "%3." is no complete escape, as two hex digits must follow the "%". The base is valid, so
    // the refusal comes from the reference alone.
    EXPECT_FALSE(URL::parse("http://a.example/x")->resolving("//a%3.example/"));
    // libcurl reads "6:" as a scheme, which no address here starts with.
    EXPECT_FALSE(URL::parse("http://a.example/x")->resolving("6:/y"));
}

TEST(URL, ResolvesReferencesAgainstABase) {
    // The base has a query and a fragment so that the rows show what a reference keeps. "z"
    // replaces "y" and drops both, "?n=2" keeps the path, "#g" keeps path and query, and an empty
    // reference loses only the fragment.
    const URL base = *URL::parse("http://a.example/x/y?q=1#f");
    const struct {
        const char* reference;
        // Spaces and control characters in a reference are escaped, as "/p q" shows, although
        // URL::parse refuses a raw space in a full address. A reference with its own scheme
        // replaces the base entirely, even when it leads from http to ftp or file.
        const char* expected;
        const char* host;
    } cases[] = {
        {"z", "http://a.example/x/z", "a.example"},
        {"../z", "http://a.example/z", "a.example"},
        {"/p q", "http://a.example/p%20q", "a.example"},
        {"?n=2", "http://a.example/x/y?n=2", "a.example"},
        {"#g", "http://a.example/x/y?q=1#g", "a.example"},
        {"#g h\x01", "http://a.example/x/y?q=1#g%20h%01", "a.example"},
        {"", "http://a.example/x/y?q=1", "a.example"},
        {"//Other.example:81/p", "http://Other.example:81/p", "Other.example"},
        {"https://b.example/d", "https://b.example/d", "b.example"},
        {"ftp://c.example/", "ftp://c.example/", "c.example"},
        {"file:///etc/passwd", "file:///etc/passwd", ""},
        {"//a.example\\@b.example/x", "http://a.example\\@b.example/x", "b.example"},
    };
    for (const auto& c : cases) {
        const auto url = base.resolving(c.reference);
        ASSERT_TRUE(url) << c.reference;
        EXPECT_EQ(url->text(), c.expected) << c.reference;
        // Checked apart from the text, because "a.example\@b.example" does not show at a glance
        // which of the two names is the host.
        EXPECT_EQ(url->host(), c.host) << c.reference;
    }
    EXPECT_FALSE(base.resolving("mailto:a@b"));
    EXPECT_FALSE(base.resolving("http:///x"));
}

TEST(URL, PercentEncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(URL::percentEncoded("Az09-._~"), "Az09-._~");
    // Separators such as "/", "?" and "&" are escaped too, so this suits a single component, not a
    // whole address. "%" becomes "%25", so text that is already encoded would be encoded twice.
    EXPECT_EQ(URL::percentEncoded("a b/c?d=e&f#g+h%"), "a%20b%2Fc%3Fd%3De%26f%23g%2Bh%25");
    // Encoding works byte by byte: one character of two UTF-8 bytes gives two escapes, in capital
    // hex digits.
    EXPECT_EQ(URL::percentEncoded("\xC3\xBC"), "%C3%BC");
    EXPECT_EQ(URL::percentEncoded(""), "");
}

TEST(URL, SameOriginComparesSchemeHostAndEffectivePort) {
    const URL base = *URL::parse("https://Example.com/a");
    // Same origin despite three differences: the host's letter case, the path, and a written 443
    // against the one https implies.
    EXPECT_TRUE(base.sameOrigin(*URL::parse("https://example.COM:443/b")));
    EXPECT_FALSE(base.sameOrigin(*URL::parse("http://example.com/a")));
    // Only the port differs here, 8443 against the implied 443, and that alone is enough to part
    // the origins.
    EXPECT_FALSE(base.sameOrigin(*URL::parse("https://example.com:8443/a")));
    EXPECT_FALSE(base.sameOrigin(*URL::parse("https://other.com/a")));
}

} // namespace
} // namespace td
