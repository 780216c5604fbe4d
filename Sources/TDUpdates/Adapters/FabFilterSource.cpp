/*
 * Cuts the download page at its product anchors, reads name, version and disk image from each
 * piece, and matches the names to the products asked about. Cutting first keeps one product's
 * version from being paired with its neighbour's name. A page without a readable section is an
 * error, while sections that match no product are passed over, so the answer may be empty.
 */
#include "TDUpdates/Adapters/FabFilterSource.hpp"

#include "TDPlatform/RegularExpression.hpp"
#include "TDUpdates/Adapters/SourceSupport.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"
#include "TDUpdates/Finding/ProductMatcher.hpp"

namespace td {
namespace {

const URL& page() {
    static const URL address = sources::fixedURL("https://www.fabfilter.com/download");
    return address;
}

const RegularExpression& item() {
    static const RegularExpression pattern(R"re(id="download-([a-z0-9-]+)")re");
    return pattern;
}

const RegularExpression& name() {
    static const RegularExpression pattern(R"re(<h2 class="h4">Download ([^<]+)</h2>)re");
    return pattern;
}

// The number counts only when an em dash entity follows it, with nothing but white space between.
const RegularExpression& version() {
    static const RegularExpression pattern(R"(([0-9]+(?:\.[0-9]+)+)\s*&mdash;)");
    return pattern;
}

const RegularExpression& installer() {
    static const RegularExpression pattern(
        R"(https://download\.fabfilter\.com/downloads/[A-Za-z0-9._-]+\.dmg)");
    return pattern;
}

/// One product section of the download page.
struct Section {
    std::string slug;
    std::string name;
    std::string version;
    std::optional<URL> installer;
};

// Name and version are both required, and `sections` drops a section lacking either; a missing
// image link only leaves the installer empty.
std::optional<Section> readSection(std::string_view slug, std::string_view text) {
    const auto foundName = name().firstMatch(text);
    const auto foundVersion = version().firstMatch(text);
    if (!foundName || !foundVersion) {
        return std::nullopt;
    }
    Section section{std::string(slug), std::string(foundName->group(text, 1)),
                    std::string(foundVersion->group(text, 1)), std::nullopt};
    if (const auto link = installer().firstMatch(text)) {
        section.installer = URL::parse(link->group(text, 0));
    }
    return section;
}

std::vector<Section> sections(const std::string& body) {
    const auto anchors = item().matches(body);
    std::vector<Section> found;
    for (std::size_t index = 0; index < anchors.size(); ++index) {
        const std::size_t start = anchors[index].start();
        // A section ends where the next anchor starts, the last one at the end of the page:
        // anchors at 100 and 900 in a page of 1500 give 100 to 900 and 900 to 1500.
        const std::size_t end = index + 1 < anchors.size() ? anchors[index + 1].start() : body.size();
        const std::string_view text = std::string_view(body).substr(start, end - start);
        if (auto section = readSection(anchors[index].group(body, 1), text)) {
            found.push_back(std::move(*section));
        }
    }
    return found;
}

} // namespace

SourceAnswer FabFilterSource::check(const std::vector<ProductQuery>& products,
                                    const HTTPFetching& fetcher) const {
    const std::string body = PageVersion::fetch(page(), host(), fetcher);
    const auto found = sections(body);
    if (found.empty()) {
        throw SourceError::layoutChanged(host());
    }
    SourceAnswer answer;
    for (const auto& section : found) {
        const auto product = ProductMatcher::match(section.name, "FabFilter", products, {});
        if (!product) {
            continue;
        }
        // The slug "pro-q" gives the page's address with the fragment "#download-pro-q".
        const auto download = page().resolving("#download-" + section.slug);
        std::optional<FoundInstaller> offered;
        if (section.installer) {
            offered = sources::installerAt(*section.installer);
        }
        // When two sections match the same product, the later one replaces the earlier.
        answer.releases.insert_or_assign(product->productID,
                                         FoundRelease{section.version, download, std::nullopt, offered});
    }
    return answer;
}

} // namespace td
