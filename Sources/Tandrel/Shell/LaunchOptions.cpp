/*
 * Reads the start options from a plain list of texts and keeps nothing between calls. valueAfter()
 * finds the value of each flag that takes one, and the functions built on it turn missing or
 * unknown values into defaults instead of errors. read() gathers the results and fills the sandbox
 * part only on request.
 */
#include "Tandrel/Shell/LaunchOptions.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace td::LaunchOptions {
namespace {

constexpr std::string_view brandPrefix = "brand:";

} // namespace

Arguments argumentsOf(const QStringList& arguments) {
    Arguments out;
    out.reserve(static_cast<std::size_t>(arguments.size()));
    for (const auto& argument : arguments) {
        out.push_back(argument.toStdString());
    }
    return out;
}

std::optional<std::string> valueAfter(const Arguments& arguments, std::string_view flag) {
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    // The end is tested first because stepping past it is undefined. With "--page issues --page
    // history" the first flag wins and the value is "issues".
    if (found == arguments.end() || std::next(found) == arguments.end()) {
        return std::nullopt;
    }
    return *std::next(found);
}

bool contains(const Arguments& arguments, std::string_view flag) {
    return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
}

SidebarSelection page(const Arguments& arguments) {
    const auto value = valueAfter(arguments, "--page");
    if (!value) {
        return {SidebarItem::allPlugins()};
    }
    const std::array<std::pair<std::string_view, SidebarItem>, 4> pages{{
        {"updates", SidebarItem::updates()},
        {"issues", SidebarItem::issues()},
        {"history", SidebarItem::history()},
        {"storage", SidebarItem::storage()},
    }};
    for (const auto& [name, item] : pages) {
        if (*value == name) {
            return {item};
        }
    }
    // "brand:abc" gives the ID "abc"; "brand:" alone gives a brand with an empty ID, not the
    // all-plugins page.
    if (value->starts_with(brandPrefix)) {
        return {SidebarItem::brand(value->substr(brandPrefix.size()))};
    }
    return {SidebarItem::allPlugins()};
}

std::vector<std::string> collapsedBrands(const Arguments& arguments) {
    std::vector<std::string> brands;
    const auto value = valueAfter(arguments, "--collapse");
    if (!value) {
        return brands;
    }
    std::size_t start = 0;
    while (start <= value->size()) {
        // A missing comma counts as one at the end of the text, so the last piece is cut like the
        // others. For "a,,b" the pieces are "a" from 0 to 1, an empty one at 2 that is skipped,
        // and "b" from 3 to 4; start then becomes 5, past the size of 4, and the loop ends.
        const std::size_t comma = std::min(value->find(',', start), value->size());
        if (comma > start) {
            brands.push_back(value->substr(start, comma - start));
        }
        start = comma + 1;
    }
    return brands;
}

std::optional<PluginFormat> format(const Arguments& arguments) {
    const auto value = valueAfter(arguments, "--format");
    return value ? fromRawValue<PluginFormat>(*value) : std::nullopt;
}

std::string search(const Arguments& arguments) {
    return valueAfter(arguments, "--search").value_or("");
}

StartOptions read(const Arguments& arguments, bool inSandbox) {
    // The empty braces leave the sandbox flags at their defaults, which is what remains outside a
    // sandbox.
    StartOptions options{page(arguments), format(arguments), search(arguments), {}};
    if (inSandbox) {
        options.sandbox = SandboxFlags{
            .settingsTab = valueAfter(arguments, "--settings-tab"),
            .openSettings = contains(arguments, "--open-settings"),
            .collapsedBrands = collapsedBrands(arguments),
            .releaseNotes = valueAfter(arguments, "--release-notes"),
            .releaseNotesName = valueAfter(arguments, "--release-notes-name"),
            .releaseNotesVersion = valueAfter(arguments, "--release-notes-version"),
            .demo = valueAfter(arguments, "--demo"),
        };
    }
    return options;
}

} // namespace td::LaunchOptions
