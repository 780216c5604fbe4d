/*
 * Takes the version and the disk image from the same page text with two independent patterns. The
 * version is required and its absence is an error; the image may be missing without failing the
 * check. The page is fetched only when this product is among those asked about.
 */
#include "TDUpdates/Adapters/CockosSource.hpp"

#include "TDPlatform/RegularExpression.hpp"
#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"

#include <algorithm>

namespace td {
namespace {

constexpr std::string_view productID = "cockos|reaper";

const URL& root() {
    static const URL address = sources::fixedURL("https://www.reaper.fm/");
    return address;
}

const URL& page() {
    static const URL address = sources::fixedURL("https://www.reaper.fm/download.php");
    return address;
}

const URL& changeList() {
    static const URL address = sources::fixedURL("https://www.reaper.fm/whatsnew.txt");
    return address;
}

// At most 400 characters may lie between the heading and the version, matched lazily so that the
// nearest one wins; [\s\S] also crosses line breaks, which a plain dot would not.
const RegularExpression& macBlock() {
    static const RegularExpression pattern(R"(macOS Universal[\s\S]{0,400}?REAPER v([0-9]+(?:\.[0-9]+)+))");
    return pattern;
}

const RegularExpression& universalDmg() {
    static const RegularExpression pattern(R"re(href="(files/[0-9]+\.x/reaper[0-9]+_universal\.dmg)")re");
    return pattern;
}

} // namespace

SourceAnswer CockosSource::check(const std::vector<ProductQuery>& products,
                                 const HTTPFetching& fetcher) const {
    SourceAnswer answer;
    if (std::none_of(products.begin(), products.end(),
                     [](const ProductQuery& product) { return product.productID == productID; })) {
        return answer;
    }
    const std::string body = PageVersion::fetch(page(), host(), fetcher);
    const auto block = macBlock().firstMatch(body);
    if (!block) {
        throw SourceError::layoutChanged(host());
    }
    std::optional<FoundInstaller> installer;
    // The matched link is relative, such as "files/7.x/reaper712_universal.dmg", so it is resolved
    // against the site's root.
    if (const auto image = universalDmg().firstMatch(body)) {
        if (const auto url = root().resolving(image->group(body, 1))) {
            installer = sources::installerAt(*url);
        }
    }
    answer.releases.emplace(
        productID, FoundRelease{std::string(block->group(body, 1)), page(), changeList(), installer});
    return answer;
}

} // namespace td
