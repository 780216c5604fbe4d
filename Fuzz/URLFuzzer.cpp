// Addresses from servers (redirect targets, links on pages) read as URLs: on any text, parsing and
// resolving against a base must not fail, and every URL made must report the host that libcurl
// would contact for its text, so that redirect checks judge the real destination; its text must
// read back to the same URL. Every address the direct reader of plain web addresses takes must be
// the URL libcurl's reader makes of it, part for part (also with the text behind a scheme and host,
// to reach the path, query and fragment more often).

#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/HTTP/URLParsers.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct URLHandleDeleter {
    void operator()(CURLU* handle) const noexcept { curl_url_cleanup(handle); }
};

/// libcurl's host of a URL text, none when it has none.
std::optional<std::string> contactedHost(const std::string& text) {
    const std::unique_ptr<CURLU, URLHandleDeleter> handle(curl_url());
    char* host = nullptr;
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string out(host);
    curl_free(host);
    return out;
}

std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// The host a URL reports is libcurl's host for its text, in its written form at most.
void check(const td::URL& url) {
    const auto host = contactedHost(url.text());
    const std::string& reported = url.host();
    for (std::size_t i = 0; i < reported.size(); ++i) {
        if (reported[i] == '%' &&
            !(i + 2 < reported.size() && isHex(reported[i + 1]) && isHex(reported[i + 2]))) {
            std::abort();
        }
    }
    if (host.value_or("") != decoded(reported)) {
        std::abort();
    }
    if ((url.scheme() == "http" || url.scheme() == "https") && (reported.empty() || !url.sameOrigin(url))) {
        std::abort();
    }
    const auto again = td::URL::parse(url.text());
    if (!again || again->text() != url.text() || again->host() != reported) {
        std::abort();
    }
}

void checkSameParts(const td::URL& direct, const td::URL& curl) {
    if (direct.text() != curl.text() || direct.scheme() != curl.scheme() || direct.host() != curl.host() ||
        direct.port() != curl.port() || direct.effectivePort() != curl.effectivePort() ||
        direct.path() != curl.path() || direct.query() != curl.query() ||
        direct.fragment() != curl.fragment() || !(direct == curl)) {
        std::abort();
    }
}

/// The direct reader's URL, if it takes the text, is libcurl's reader's URL.
void checkDirectReading(const std::string& text) {
    const auto direct = td::urlparsing::plainWebAddress(text);
    if (!direct) {
        return;
    }
    const auto curl = td::urlparsing::throughCurl(text);
    if (!curl) {
        std::abort();
    }
    checkSameParts(*direct, *curl);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const td::URL base = *td::URL::parse("https://Vendor.Example:8443/downloads/page.html?x=1#top");
    if (const auto parsed = td::URL::parse(text)) {
        check(*parsed);
    }
    if (const auto resolved = base.resolving(text)) {
        check(*resolved);
    }
    checkDirectReading(std::string(text));
    for (const auto* prefix : {"http://", "https://a.example/"}) {
        const std::string address = prefix + std::string(text);
        checkDirectReading(address);
        if (const auto parsed = td::URL::parse(address)) {
            check(*parsed);
        }
    }
    for (const char c : td::URL::percentEncoded(text)) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            std::abort();
        }
    }
    return 0;
}
