/*
 * Scans the release-notes index, keeps the entry with the highest version and returns it as a
 * vendor-wide release instead of one release per product. The order of the entries on the page
 * does not decide the result, since each one that parses is compared. An index without such an
 * entry is an error.
 */
#include "TDUpdates/Adapters/SoftubeSource.hpp"

#include "TDCore/Records/Version.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"

namespace td {
namespace {

constexpr std::string_view site = "https://www.softube.com";

const URL& page() {
    static const URL address = sources::fixedURL(std::string(site) + "/release-notes");
    return address;
}

const RegularExpression& entry() {
    static const RegularExpression pattern(
        R"re(<a href="(/release-notes/[^"]+)">\s*<span>Release Notes for version ([0-9]+(?:\.[0-9]+)+))re");
    return pattern;
}

struct Entry {
    Version version;
    std::string text;
    std::string path;
};

} // namespace

SourceAnswer SoftubeSource::check(const std::vector<ProductQuery>&, const HTTPFetching& fetcher) const {
    const std::string body = PageVersion::fetch(page(), host(), fetcher);
    std::optional<Entry> newest;
    for (const auto& found : entry().matches(body)) {
        const auto text = found.group(body, 2);
        auto version = Version::parse(text);
        if (!version) {
            continue;
        }
        // Parsed versions are compared because text order would put "2.5.9" above "2.5.10"; the
        // strict comparison keeps the first of equal entries.
        if (!newest || newest->version < *version) {
            newest = Entry{std::move(*version), std::string(text), std::string(found.group(body, 1))};
        }
    }
    if (!newest) {
        throw SourceError::layoutChanged(host());
    }
    SourceAnswer answer;
    // The pattern makes the path start with a slash, so it can be appended to `site` directly.
    answer.vendorWide =
        FoundRelease{newest->text, std::nullopt, URL::parse(std::string(site) + newest->path), std::nullopt};
    return answer;
}

} // namespace td
