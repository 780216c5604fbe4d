/*
 * Fetches a vendor page with a size cap and a redirect rule, and hands it on as valid UTF-8 for
 * the sources to search. Request, guarded read and status check are separate steps, so a caller
 * can use the first two and judge the status itself.
 */
#include "TDUpdates/Finding/PageVersion.hpp"

#include "TDCore/Records/Version.hpp"
#include "TDPlatform/UnicodeText.hpp"
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

namespace td::PageVersion {

HTTPRequest pageRequest(const URL& url) {
    HTTPRequest request(url);
    request.timeout = Seconds(30);
    return request;
}

HTTPResult guardedRead(const HTTPRequest& request, const std::string& host, const HTTPFetching& fetcher) {
    const std::vector<std::string> domains{host};
    // Captures its own copy of the list, so the rule does not depend on the lifetime of the local
    // variable.
    const RedirectPolicy onSite = [domains](const URL& target) {
        return ReleaseValidator::isOnDomain(target, domains);
    };
    return fetcher.data(request, onSite, maxPageBytes);
}

std::string fetch(const URL& url, const std::string& host, const HTTPFetching& fetcher) {
    HTTPResult result = guardedRead(pageRequest(url), host, fetcher);
    if (result.response.status != 200) {
        throw SourceError::http(result.response.status, host);
    }
    if (text::isValidUTF8(result.body)) {
        return std::move(result.body);
    }
    return text::repairedUTF8(result.body);
}

std::optional<std::string> newest(const std::vector<std::string>& versions) {
    if (versions.empty()) {
        return std::nullopt;
    }
    // With "x", "1.2", "1.0" the first counts as 0 and index 1 wins; when no text parses, all are
    // equal and the first is returned.
    const auto parsed = [](const std::string& text) { return Version::parse(text).value_or(Version({0})); };
    std::size_t best = 0;
    Version bestVersion = parsed(versions.front());
    for (std::size_t index = 1; index < versions.size(); ++index) {
        Version candidate = parsed(versions[index]);
        if (bestVersion < candidate) {
            best = index;
            bestVersion = std::move(candidate);
        }
    }
    return versions[best];
}

} // namespace td::PageVersion
