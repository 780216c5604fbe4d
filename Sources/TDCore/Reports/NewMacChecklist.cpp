/*
 * Builds the Markdown checklist in two passes: the catalog is first reduced to one `Line` for each
 * brand that has an active product, then these lines are sorted into three groups that become the
 * document's sections. VendorDirectory decides the group, and a group without brands leaves out
 * its heading too. The groups hold pointers to the lines and the lines point into the catalog, so
 * neither may move or die before the text is joined.
 */
#include "TDCore/Reports/NewMacChecklist.hpp"

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Catalog/VendorDirectory.hpp"
#include "TDPlatform/Formatting.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <map>
#include <string_view>
#include <vector>

namespace td::NewMacChecklist {
namespace {

// Borrows its brand from the catalog. `plugins` counts products, not files: one product active in
// three formats adds 1 here and three members to `formats`.
struct Line {
    const Brand* brand = nullptr;
    std::size_t plugins = 0;
    FormatSet formats;
};

// Only the digits follow the locale; the noun stays English. A count of 1 gives "1 brand", while 0
// and 2 give "0 brands" and "2 brands".
std::string count(std::size_t n, std::string_view noun, const std::string& locale) {
    return fmt::format("{} {}{}", formatting::integer(static_cast<std::int64_t>(n), locale), noun,
                       n == 1 ? "" : "s");
}

std::string entry(const Line& line) {
    std::vector<std::string_view> formats;
    for (const auto format : line.formats.members()) {
        formats.push_back(rawValue(format));
    }
    return fmt::format("- {} \u2014 {} ({})", line.brand->name, count(line.plugins, "plugin", "en_US_POSIX"),
                       fmt::join(formats, ", "));
}

std::vector<Line> linesOf(const Catalog& catalog) {
    std::vector<Line> lines;
    for (const auto& brand : catalog.brands) {
        Line line{&brand, 0, {}};
        for (const auto& product : brand.products) {
            const FormatSet active = product.activeFormats();
            // A product with no active format adds neither to the count nor to the formats, and a
            // brand made up of such products gets no line at all.
            if (!active.empty()) {
                ++line.plugins;
                line.formats = line.formats.united(active);
            }
        }
        if (line.plugins > 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The sort is stable, so brands whose names compare equal keep the order they have in the catalog.
void sortByName(std::vector<const Line*>& lines, const text::LocalizedStandardOrder& order) {
    std::stable_sort(lines.begin(), lines.end(), [&](const Line* a, const Line* b) {
        const bool aUnknown = a->brand->id == "unknown";
        const bool bUnknown = b->brand->id == "unknown";
        if (aUnknown != bUnknown) {
            // The two differ here, so this is true exactly when `b` is the unknown brand: it goes
            // last whatever its name is. Two unknown brands fall through to the name comparison,
            // which keeps the ordering consistent.
            return bUnknown;
        }
        return order.compare(a->brand->name, b->brand->name) < 0;
    });
}

/// Whether an address from the directory reads as an absolute web URL.
bool readsAsURL(std::string_view address) {
    const auto scheme = address.find("://");
    return scheme != std::string_view::npos && scheme > 0 && address.size() > scheme + 3 &&
           address.find_first_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

std::string markdown(const Catalog& catalog, std::chrono::system_clock::time_point date,
                     const std::string& locale, const std::string& timeZone) {
    const text::LocalizedStandardOrder order(locale);
    const std::vector<Line> lines = linesOf(catalog);
    std::size_t pluginTotal = 0;
    // The map's own order sorts the manager sections, so only the brands within a section need
    // sorting later.
    std::map<std::string, std::vector<const Line*>, text::LocalizedStandardOrder> byManager(order);
    std::vector<const Line*> byWebsite;
    std::vector<const Line*> rest;
    for (const auto& line : lines) {
        pluginTotal += line.plugins;
        // The first source that answers wins: a brand with a manager is not listed under its
        // website as well. A website that does not read as a URL sends the brand to the last
        // group.
        if (const auto manager = VendorDirectory::manager(line.brand->id)) {
            byManager[manager->name].push_back(&line);
        } else if (const auto site = VendorDirectory::website(line.brand->id); site && readsAsURL(*site)) {
            byWebsite.push_back(&line);
        } else {
            rest.push_back(&line);
        }
    }

    std::vector<std::string> out{"# New Mac checklist", "",
                                 fmt::format("Made with Tandrel on {} \u00B7 {} \u00B7 {}",
                                             formatting::longDate(date, locale, timeZone),
                                             count(lines.size(), "brand", locale),
                                             count(pluginTotal, "plugin", locale))};
    if (!byManager.empty()) {
        out.insert(out.end(), {"", "## Install with an installation manager"});
        for (auto& [manager, group] : byManager) {
            out.insert(out.end(), {"", "### " + manager});
            sortByName(group, order);
            for (const Line* line : group) {
                out.push_back(entry(*line));
            }
        }
    }
    if (!byWebsite.empty()) {
        out.insert(out.end(), {"", "## Download from the vendor\u2019s website", ""});
        sortByName(byWebsite, order);
        for (const Line* line : byWebsite) {
            // The website is looked up again and dereferenced without a check, which relies on the
            // grouping above: a brand enters this group only after the same lookup gave an
            // address.
            out.push_back(entry(*line) + " \u2014 " + *VendorDirectory::website(line->brand->id));
        }
    }
    if (!rest.empty()) {
        out.insert(out.end(), {"", "## Find the installer yourself", ""});
        sortByName(rest, order);
        for (const Line* line : rest) {
            out.push_back(entry(*line));
        }
    }
    return fmt::format("{}\n", fmt::join(out, "\n"));
}

std::string markdown(const Inventory& inventory, std::chrono::system_clock::time_point date,
                     const std::string& locale, const std::string& timeZone) {
    return markdown(inventory.catalog(), date, locale, timeZone);
}

} // namespace td::NewMacChecklist
