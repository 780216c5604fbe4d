/*
 * Looks up the newest Live release for each queried product whose ID names a numbered generation,
 * and skips the others. The number from the ID picks the release-notes page, the page's headings
 * give the candidate versions, and the newest of that generation becomes the answer. A page with
 * no usable version throws, which ends the check for the remaining products too.
 */
#include "TDUpdates/Adapters/AbletonSource.hpp"

#include "TDPlatform/RegularExpression.hpp"
#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"

namespace td {
namespace {

// Group 1 is the generation: "ableton|live12" gives "12", while an ID with no digits at its end
// does not match.
const RegularExpression& generation() {
    static const RegularExpression pattern(R"(^ableton\|live([0-9]+)$)");
    return pattern;
}

const RegularExpression& heading() {
    static const RegularExpression pattern(R"(<h2[^>]*>\s*([0-9]+(?:\.[0-9]+)+)\s+Release Notes)");
    return pattern;
}

URL releaseNotesPage(const std::string& generationNumber) {
    return sources::fixedURL("https://www.ableton.com/en/release-notes/live-" + generationNumber + "/");
}

} // namespace

SourceAnswer AbletonSource::check(const std::vector<ProductQuery>& products,
                                  const HTTPFetching& fetcher) const {
    SourceAnswer answer;
    for (const auto& product : products) {
        const auto matched = generation().firstMatch(product.productID);
        if (!matched) {
            continue;
        }
        const std::string number(matched->group(product.productID, 1));
        const URL page = releaseNotesPage(number);
        const std::string body = PageVersion::fetch(page, host(), fetcher);
        std::vector<std::string> versions;
        for (const auto& found : heading().matches(body)) {
            std::string version(found.group(body, 1));
            // The added dot keeps generations apart: for generation 1, "1.2" is kept and "12.1" is
            // not.
            if (version.starts_with(number + ".")) {
                versions.push_back(std::move(version));
            }
        }
        const auto latest = PageVersion::newest(versions);
        if (!latest) {
            throw SourceError::layoutChanged(host());
        }
        answer.releases.insert_or_assign(product.productID,
                                         FoundRelease{*latest, std::nullopt, page, std::nullopt});
    }
    return answer;
}

} // namespace td
