#pragma once
// An absolute web address as a plain value, parsed and resolved by libcurl's URL parser (plain web
// addresses are read directly, to the same parts). The host keeps the form the address was written
// in (letter case and percent escapes), as requests and their errors report it.

#include <optional>
#include <string>
#include <string_view>

namespace td {

class URL;

namespace urlparsing {
std::optional<URL> plainWebAddress(std::string_view text);
std::optional<URL> throughCurl(std::string_view text);
} // namespace urlparsing

class URL {
public:
    /// Parses an absolute address ("scheme://authority/path?query#fragment", any scheme). None for
    /// a relative reference, for characters that must be escaped (spaces, controls), for an
    /// address with "//" but an empty authority, and for a host holding "%" once its escapes are
    /// decoded ("%253").
    static std::optional<URL> parse(std::string_view text);

    /// The reference (an absolute address, "//host/...", "/path", "path", "?query", "#fragment" or
    /// empty) resolved against this address; spaces and other characters that need it are escaped.
    /// None when the result is no address.
    std::optional<URL> resolving(std::string_view reference) const;

    /// Escapes every byte but the unreserved characters (letters, digits, "-", ".", "_", "~"), for
    /// putting text into a path segment or a query value.
    static std::string percentEncoded(std::string_view component);

    /// The normalised text form ("http://Host/path?query#fragment"); its host is written as host()
    /// reports it.
    const std::string& text() const noexcept { return text_; }
    /// Lower-cased.
    const std::string& scheme() const noexcept { return scheme_; }
    /// As written; empty when the address has none (a "file:///" address). IPv6 hosts keep their
    /// brackets.
    const std::string& host() const noexcept { return host_; }
    /// The port written in the address, if any.
    std::optional<int> port() const noexcept { return port_; }
    /// The written port, else the scheme's default; none when the scheme has no known default.
    std::optional<int> effectivePort() const noexcept;
    /// Percent-escaped; "/" at least for web addresses.
    const std::string& path() const noexcept { return path_; }
    /// What follows "?", without it; none when there is no "?".
    const std::optional<std::string>& query() const noexcept { return query_; }
    const std::optional<std::string>& fragment() const noexcept { return fragment_; }

    /// Same scheme, same host (letter case ignored) and same effective port.
    bool sameOrigin(const URL& other) const;

    friend bool operator==(const URL& a, const URL& b) { return a.text_ == b.text_; }

private:
    friend std::optional<URL> urlparsing::plainWebAddress(std::string_view text);
    friend std::optional<URL> urlparsing::throughCurl(std::string_view text);

    URL() = default;
    static std::optional<URL> fromParser(void* handle, std::string host);
    /// This address with its fragment replaced (none removes it).
    std::optional<URL> withFragment(std::optional<std::string_view> fragment) const;

    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

} // namespace td
