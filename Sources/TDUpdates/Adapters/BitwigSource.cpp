/*
 * Answers for one product ID, with no request when it is not asked about. The download page is
 * fetched once and serves twice: its text gives the newest version, and is then searched for the
 * installer link built from that version. Finding no version is an error, whereas finding no link
 * only leaves the installer empty.
 */
#include "TDUpdates/Adapters/BitwigSource.hpp"

#include "TDPlatform/RegularExpression.hpp"
#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"

#include <algorithm>

namespace td {
namespace {

constexpr std::string_view productID = "bitwig|bitwigstudio";
constexpr std::string_view site = "https://www.bitwig.com";

const URL& page() {
    static const URL address = sources::fixedURL(std::string(site) + "/download/");
    return address;
}

// A version needs at least one dot: after the label, "5.2.4" is captured whole, and a bare "5"
// does not match.
const RegularExpression& name() {
    static const RegularExpression pattern(
        R"(<strong>Download</strong>\s*Bitwig Studio ([0-9]+(?:\.[0-9]+)+))");
    return pattern;
}

} // namespace

SourceAnswer BitwigSource::check(const std::vector<ProductQuery>& products,
                                 const HTTPFetching& fetcher) const {
    SourceAnswer answer;
    if (std::none_of(products.begin(), products.end(),
                     [](const ProductQuery& product) { return product.productID == productID; })) {
        return answer;
    }
    const std::string body = PageVersion::fetch(page(), host(), fetcher);
    std::vector<std::string> versions;
    for (const auto& found : name().matches(body)) {
        versions.emplace_back(found.group(body, 1));
    }
    const auto latest = PageVersion::newest(versions);
    if (!latest) {
        throw SourceError::layoutChanged(host());
    }
    const std::string link = std::string(site) + "/dl/Bitwig%20Studio/" + *latest + "/installer_mac/";
    std::optional<FoundInstaller> installer;
    // The composed address is used only if the page holds it as an exact, double-quoted href.
    if (body.find("href=\"" + link + "\"") != std::string::npos) {
        if (const auto url = URL::parse(link)) {
            installer = sources::installerAt(*url);
        }
    }
    answer.releases.emplace(productID, FoundRelease{*latest, page(), std::nullopt, installer});
    return answer;
}

} // namespace td
