#include "TDUpdates/URL.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(URL, ParsesAbsoluteAddressesIntoTheirParts) {
    const struct {
        const char* text;
        const char* scheme;
        const char* host;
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
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->effectivePort(), c.effectivePort) << c.text;
    }
    EXPECT_EQ(URL::parse("https://Example.COM/a/b?x=1#top")->text(), "https://Example.COM/a/b?x=1#top");
    EXPECT_EQ(URL::parse("https://example.com/a/b#top")->fragment(), "top");
}

TEST(URL, RefusesWhatIsNoAbsoluteAddress) {
    for (const char* text : {"", "/relative/path", "example.com/x", "http://", "http:///x", "https://a b/",
                             "http://example.com/a b", "mailto:someone@example.com", "://x", "1http://x"}) {
        EXPECT_FALSE(URL::parse(text)) << text;
    }
    using namespace std::string_view_literals;
    EXPECT_FALSE(URL::parse("http://a.example\0.b.example/"sv)) << "a text the parser would cut short";
    EXPECT_FALSE(URL::parse("http://a.example/x")->resolving("/y\0z"sv));
}

TEST(URL, ResolvesReferencesAgainstABase) {
    const URL base = *URL::parse("http://a.example/x/y?q=1#f");
    const struct {
        const char* reference;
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
        EXPECT_EQ(url->host(), c.host) << c.reference;
    }
    EXPECT_FALSE(base.resolving("mailto:a@b"));
    EXPECT_FALSE(base.resolving("http:///x"));
}

TEST(URL, PercentEncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(URL::percentEncoded("Az09-._~"), "Az09-._~");
    EXPECT_EQ(URL::percentEncoded("a b/c?d=e&f#g+h%"), "a%20b%2Fc%3Fd%3De%26f%23g%2Bh%25");
    EXPECT_EQ(URL::percentEncoded("\xC3\xBC"), "%C3%BC");
    EXPECT_EQ(URL::percentEncoded(""), "");
}

TEST(URL, SameOriginComparesSchemeHostAndEffectivePort) {
    const URL base = *URL::parse("https://Example.com/a");
    EXPECT_TRUE(base.sameOrigin(*URL::parse("https://example.COM:443/b")));
    EXPECT_FALSE(base.sameOrigin(*URL::parse("http://example.com/a")));
    EXPECT_FALSE(base.sameOrigin(*URL::parse("https://example.com:8443/a")));
    EXPECT_FALSE(base.sameOrigin(*URL::parse("https://other.com/a")));
}

} // namespace
} // namespace td
