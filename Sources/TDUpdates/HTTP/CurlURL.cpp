#include "TDPlatform/PercentEscapes.hpp"
#include "TDUpdates/HTTP/URLParsers.hpp"

#include <algorithm>
#include <charconv>
#include <curl/curl.h>
#include <memory>

namespace td {

namespace {

struct URLHandleDeleter {
    void operator()(CURLU* handle) const noexcept { curl_url_cleanup(handle); }
};
using URLHandle = std::unique_ptr<CURLU, URLHandleDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const noexcept { curl_free(text); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(handle, which, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

bool isSchemeCharacter(char c) {
    return urlparsing::isASCIIAlphanumeric(c) || c == '+' || c == '-' || c == '.';
}

/// Whether the text starts with "scheme:".
bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !urlparsing::isASCIILetter(text[0])) {
        return false;
    }
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeCharacter);
}

/// The authority of an address text that has one ("scheme://authority" or "//authority").
std::optional<std::string_view> authority(std::string_view text) {
    const auto slashes = text.find("//");
    if (slashes == std::string_view::npos) {
        return std::nullopt;
    }
    if (slashes != 0 && (!hasScheme(text) || text.find(':') + 1 != slashes)) {
        return std::nullopt;
    }
    const auto rest = text.substr(slashes + 2);
    return rest.substr(0, rest.find_first_of("/?#\\"));
}

std::string escapedOutsideASCII(std::string_view text) {
    return text::percentEscaped(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// The host as written in an authority: without user information and port, bytes outside ASCII
/// escaped. Only a guess at how the parser splits the authority; `reconciled` has the last word.
std::string writtenHost(std::string_view authorityText) {
    if (const auto at = authorityText.rfind('@'); at != std::string_view::npos) {
        authorityText.remove_prefix(at + 1);
    }
    std::string_view host = authorityText;
    if (host.starts_with('[')) {
        host = host.substr(0, host.find(']') + 1);
    } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return escapedOutsideASCII(host);
}

/// The written host when it names the host the parser found (the one a request goes to), else the
/// parser's host: redirect checks must judge the host that is contacted ("a.example\@b.example" is
/// b.example, "0x7f.1" is 127.0.0.1).
std::string reconciled(const std::string& written, const std::optional<std::string>& parsed) {
    if (!parsed) {
        return {};
    }
    return text::percentDecoded(written) == *parsed ? written : escapedOutsideASCII(*parsed);
}

/// The text with its host written as the URL reports it: the parser writes a host with its escapes
/// decoded, which can make the text differ from host() and even leave UTF-8 ("a%ffb.example").
/// Unchanged for a host in brackets, and when the host is not where it is looked for.
std::string withReportedHost(std::string text, const std::optional<std::string>& parsed,
                             const std::string& reported) {
    if (!parsed || parsed->empty() || *parsed == reported || parsed->starts_with('[')) {
        return text;
    }
    const auto separator = text.find("://");
    if (separator == std::string::npos) {
        return text;
    }
    const std::size_t authorityStart = separator + 3;
    const std::size_t authorityEnd = std::min(text.find_first_of("/?#", authorityStart), text.size());
    const auto at = text.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    const std::size_t hostStart = at != std::string::npos && at >= authorityStart ? at + 1 : authorityStart;
    const std::size_t hostEnd = hostStart + parsed->size();
    if (hostEnd > authorityEnd || text.compare(hostStart, parsed->size(), *parsed) != 0 ||
        (hostEnd != authorityEnd && text[hostEnd] != ':')) {
        return text;
    }
    return text.replace(hostStart, parsed->size(), reported);
}

} // namespace

std::optional<URL> urlparsing::throughCurl(std::string_view text) {
    if (!hasScheme(text) || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const auto written = authority(text);
    const std::string host = written ? writtenHost(*written) : std::string();
    const URLHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, std::string(text).c_str(),
                                CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    auto url = URL::fromParser(handle.get(), host);
    // The parser reads "http:///x" as host "x"; such an address names no host of its own.
    if (url && host.empty() && url->scheme_ != "file") {
        return std::nullopt;
    }
    return url;
}

std::optional<URL> URL::resolving(std::string_view reference) const {
    if (reference.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // The parser resolves an empty reference and a lone fragment against the base's folder.
    if (reference.empty() || reference.starts_with('#')) {
        return withFragment(reference.empty() ? std::nullopt : std::optional(reference.substr(1)));
    }
    const URLHandle handle(curl_url());
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, text_.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, std::string(reference).c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string host = host_;
    if (const auto written = authority(reference);
        written && (hasScheme(reference) || reference.starts_with("//"))) {
        host = writtenHost(*written);
    } else if (hasScheme(reference)) {
        host.clear();
    }
    const bool namesNoHost = host.empty();
    auto url = fromParser(handle.get(), std::move(host));
    if (url && namesNoHost && url->scheme_ != "file") {
        return std::nullopt;
    }
    // libcurl takes more for a scheme than an address may start with ("6:/x"): what it makes of
    // such a reference is no address that reads back.
    if (url && !hasScheme(url->text_)) {
        return std::nullopt;
    }
    return url;
}

std::optional<URL> URL::withFragment(std::optional<std::string_view> fragment) const {
    const URLHandle handle(curl_url());
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, text_.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    if (fragment && curl_url_set(handle.get(), CURLUPART_FRAGMENT, std::string(*fragment).c_str(),
                                 CURLU_URLENCODE) != CURLUE_OK) {
        return std::nullopt;
    }
    return fromParser(handle.get(), host_);
}

std::optional<URL> URL::fromParser(void* raw, std::string host) {
    // The parts are read from the text as a request hands it to libcurl: its own text form can read
    // differently again ("//%32" gives host "2", which reads as 0.0.0.2).
    URLHandle settled;
    auto* handle = static_cast<CURLU*>(raw);
    for (int round = 0; round < 3; ++round) {
        const auto text = part(handle, CURLUPART_URL);
        URLHandle next(curl_url());
        if (!text || !next ||
            curl_url_set(next.get(), CURLUPART_URL, text->c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
            return std::nullopt;
        }
        const bool stable = part(next.get(), CURLUPART_URL) == text;
        settled = std::move(next);
        handle = settled.get();
        if (stable) {
            break;
        }
    }
    URL url;
    auto text = part(handle, CURLUPART_URL);
    auto scheme = part(handle, CURLUPART_SCHEME);
    if (!text || !scheme) {
        return std::nullopt;
    }
    url.scheme_ = std::move(*scheme);
    std::transform(url.scheme_.begin(), url.scheme_.end(), url.scheme_.begin(), urlparsing::asciiLowercased);
    const auto parsedHost = part(handle, CURLUPART_HOST);
    // A host holding "%" once decoded ("%253") names nothing that can be reached, and libcurl
    // escapes it again each time it writes the address: such an address is not taken.
    if (parsedHost && !parsedHost->starts_with('[') && parsedHost->find('%') != std::string::npos) {
        return std::nullopt;
    }
    url.host_ = reconciled(host, parsedHost);
    url.text_ = withReportedHost(std::move(*text), parsedHost, url.host_);
    if (const auto port = part(handle, CURLUPART_PORT)) {
        int value = 0;
        if (std::from_chars(port->data(), port->data() + port->size(), value).ec == std::errc()) {
            url.port_ = value;
        }
    }
    url.path_ = part(handle, CURLUPART_PATH).value_or("/");
    url.query_ = part(handle, CURLUPART_QUERY);
    url.fragment_ = part(handle, CURLUPART_FRAGMENT);
    return url;
}

} // namespace td
