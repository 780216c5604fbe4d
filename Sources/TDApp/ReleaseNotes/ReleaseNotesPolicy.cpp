#include "TDApp/ReleaseNotes/ReleaseNotesPolicy.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <string>
#include <string_view>

namespace td::ReleaseNotesPolicy {
namespace {

/// The scheme of an address, lower-cased: letters, digits, "+", "-" and "." before the first ":",
/// starting with a letter. Empty when the address has none.
std::string schemeOf(std::string_view address) {
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto colon = address.find(':');
    // An address that starts with a colon or a digit has no scheme, and neither has a relative one
    // such as "notes/2".
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(address.front())) {
        return {};
    }
    std::string scheme;
    for (const char c : address.substr(0, colon)) {
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return {};
        }
        scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return scheme;
}

/// The host lower-cased and without one leading "www.".
std::string siteHost(const URL& url) {
    std::string host = text::lowercased(url.host());
    if (host.starts_with("www.")) {
        host.erase(0, 4);
    }
    return host;
}

// The dot test keeps whole labels together: "docs.example.com" lies under "example.com", but
// "myexample.com" does not. The size test comes first so that the index cannot wrap below zero.
bool isSubdomain(std::string_view host, std::string_view of) {
    return host.size() > of.size() && host.ends_with(of) && host[host.size() - of.size() - 1] == '.';
}

} // namespace

// Works in both directions, so a link from a subdomain up to its parent counts as well. Two
// siblings such as "a.example.com" and "b.example.com" do not match. Without the check for empty
// hosts, two addresses lacking a host would compare equal.
bool sameSite(const URL& a, const URL& b) {
    const std::string first = siteHost(a);
    const std::string second = siteHost(b);
    if (first.empty() || second.empty()) {
        return false;
    }
    return first == second || isSubdomain(first, second) || isSubdomain(second, first);
}

namespace {

/// The default browser is only ever given web addresses.
ReleaseNotesNavigation toBrowser(const std::optional<URL>& url) {
    const bool isWeb = url && (url->scheme() == "https" || url->scheme() == "http") && !url->host().empty();
    return isWeb ? ReleaseNotesNavigation::openInBrowser : ReleaseNotesNavigation::cancel;
}

} // namespace

bool canShow(const URL& url) {
    return text::lowercased(url.scheme()) == "https" && !url.host().empty();
}

ReleaseNotesNavigation decide(std::optional<std::string_view> target, bool linkClicked, bool mainFrame,
                              const URL& page) {
    const std::string scheme = target ? schemeOf(*target) : std::string();
    if (scheme.empty()) {
        return ReleaseNotesNavigation::cancel;
    }
    if (!mainFrame) {
        const bool embeddable =
            scheme == "https" || scheme == "about" || scheme == "data" || scheme == "blob";
        return embeddable ? ReleaseNotesNavigation::allow : ReleaseNotesNavigation::cancel;
    }
    if (scheme == "about") {
        return ReleaseNotesNavigation::allow;
    }
    const auto url = URL::parse(*target);
    if (scheme == "https") {
        if (!linkClicked) {
            return ReleaseNotesNavigation::allow;
        }
        return url && sameSite(*url, page) ? ReleaseNotesNavigation::allow : toBrowser(url);
    }
    // Plain-HTTP pages are never shown in the sheet; a clicked one goes to the browser, and a
    // clicked mail link to the system's mail program.
    if (linkClicked && scheme == "http") {
        return toBrowser(url);
    }
    if (linkClicked && scheme == "mailto") {
        return ReleaseNotesNavigation::openInBrowser;
    }
    return ReleaseNotesNavigation::cancel;
}

} // namespace td::ReleaseNotesPolicy
