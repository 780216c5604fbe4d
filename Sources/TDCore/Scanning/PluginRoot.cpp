/*
 * Works out where plug-ins live and where a file goes when it moves between a root and its
 * "(Unused)" folder. Everything rests on comparing paths component by component: the containment
 * tests and both destinations go through `relativeComponents`. This is done on the path text
 * alone, without touching the disk, so symbolic links are not resolved.
 */
#include "TDCore/Scanning/PluginRoot.hpp"

#include "TDPlatform/UnicodeText.hpp"

#include <string_view>

namespace td {
namespace {

FileURL appendingAll(FileURL base, const std::vector<std::string>& components) {
    for (const auto& component : components) {
        base = base.appending(component);
    }
    return base;
}

} // namespace

// AAX is the exception: its folder lies outside the shared plug-ins path and it has no root under
// `home`. The system roots come before the user ones.
std::vector<PluginRoot> PluginRoot::standard(const FileURL& home, const FileURL& system) {
    static constexpr std::string_view plugIns = "Library/Audio/Plug-Ins";
    const auto root = [](const FileURL& base, PluginFormat rootFormat, std::string_view folder,
                         RootScope rootScope) {
        return PluginRoot{rootFormat, base.appending(plugIns).appending(folder), rootScope};
    };
    return {
        root(system, PluginFormat::au, "Components", RootScope::system),
        root(system, PluginFormat::vst, "VST", RootScope::system),
        root(system, PluginFormat::vst3, "VST3", RootScope::system),
        root(system, PluginFormat::clap, "CLAP", RootScope::system),
        PluginRoot{PluginFormat::aax, system.appending("Library/Application Support/Avid/Audio/Plug-Ins"),
                   RootScope::system},
        root(home, PluginFormat::au, "Components", RootScope::user),
        root(home, PluginFormat::vst, "VST", RootScope::user),
        root(home, PluginFormat::vst3, "VST3", RootScope::user),
        root(home, PluginFormat::clap, "CLAP", RootScope::user),
    };
}

// The unused folder is a sibling of the root, not a child: "/x/VST" gives "/x/VST (Unused)". That
// is why a file in it does not count as contained in the root.
FileURL PluginRoot::unusedURL() const {
    return url.parent().appending(url.lastPathComponent() + " (Unused)");
}

bool PluginRoot::contains(const FileURL& candidate) const {
    return relativeComponents(candidate, url).has_value();
}

bool PluginRoot::containsInUnused(const FileURL& candidate) const {
    return relativeComponents(candidate, unusedURL()).has_value();
}

// The leading "/" is a component of its own, so "/a/./b/../c" gives "/", "a", "c". Empty pieces
// from doubled or trailing slashes are dropped.
std::vector<std::string> PluginRoot::lexicalComponents(const FileURL& url) {
    std::vector<std::string> result{"/"};
    const std::string_view path = url.path();
    std::size_t start = 0;
    while (start < path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto piece = path.substr(start, end - start);
        if (piece == "..") {
            // Keeps the "/" in place: a ".." at the top is ignored instead of emptying the list.
            if (result.size() >= 2) {
                result.pop_back();
            }
        } else if (!piece.empty() && piece != ".") {
            result.emplace_back(piece);
        }
        start = end + 1;
    }
    return result;
}

std::optional<std::vector<std::string>> PluginRoot::relativeComponents(const FileURL& url,
                                                                       const FileURL& base) {
    auto components = lexicalComponents(url);
    const auto baseComponents = lexicalComponents(base);
    // A path is not inside itself, so equal lengths are rejected too and a returned list holds at
    // least one component.
    if (baseComponents.size() >= components.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < baseComponents.size(); ++i) {
        // Whole components are compared, so "/x/VST3/A" is not taken to be inside "/x/VST"
        // although the text begins the same.
        if (!text::equal(components[i], baseComponents[i])) {
            return std::nullopt;
        }
    }
    components.erase(components.begin(),
                     components.begin() + static_cast<std::ptrdiff_t>(baseComponents.size()));
    return components;
}

// Subfolders are kept: with the root "/x/VST", "/x/VST/Sub/A.vst" maps to "/x/VST
// (Unused)/Sub/A.vst". A file outside the root, or the root itself, has no destination.
std::optional<FileURL> PluginRoot::unusedDestination(const FileURL& file) const {
    const auto relative = relativeComponents(file, url);
    if (!relative) {
        return std::nullopt;
    }
    return appendingAll(unusedURL(), *relative);
}

// The inverse mapping, which accepts only files below the unused folder; a file that is already
// active gives none.
std::optional<FileURL> PluginRoot::activeDestination(const FileURL& file) const {
    const auto relative = relativeComponents(file, unusedURL());
    if (!relative) {
        return std::nullopt;
    }
    return appendingAll(url, *relative);
}

} // namespace td
