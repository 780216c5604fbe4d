#include "TDCore/Moving/PathPolicy.hpp"

#include "TDPlatform/RealPath.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace td {
namespace {

using Components = std::vector<std::string>;

/// The part of the file system a path lies in: a root, its Unused folder, or the Trash.
struct Zone {
    enum class Kind { root, unused, trash };
    Kind kind = Kind::trash;
    std::size_t index = 0;
};

// Components compare byte for byte, as the file system compares names: two spellings of one
// text under canonical equivalence name two different folders here, so they are two zones.
bool equalComponents(const Components& a, const Components& b, std::size_t count) {
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count), b.begin());
}

/// Whether `url` lies strictly inside `folder`, by lexical components.
bool isStrictlyInside(const FileURL& url, const FileURL& folder) {
    const Components components = PluginRoot::lexicalComponents(url);
    const Components folderComponents = PluginRoot::lexicalComponents(folder);
    return folderComponents.size() < components.size() &&
           equalComponents(components, folderComponents, folderComponents.size());
}

/// The real path's components of a path that may not exist: the nearest existing ancestor
/// resolved, the missing names appended unchanged.
Components resolved(const FileURL& url) {
    FileURL current = url.standardized();
    std::deque<std::string> missing;
    while (true) {
        if (const auto real = realPath(current.path())) {
            Components components = PluginRoot::lexicalComponents(FileURL(*real));
            components.insert(components.end(), missing.begin(), missing.end());
            return components;
        }
        if (current.path() == "/") {
            Components components{"/"};
            components.insert(components.end(), missing.begin(), missing.end());
            return components;
        }
        missing.push_front(current.lastPathComponent());
        current = current.parent();
    }
}

bool hasDotComponents(const FileURL& url) {
    const std::string_view path = url.path();
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto piece = path.substr(start, end - start);
        if (piece == "." || piece == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

/// Whether `longer` is `shorter` with ".disabled" (in any case) added.
bool addsDisabledSuffix(const std::string& longer, const std::string& shorter) {
    const auto longerCharacters = text::characters(longer);
    const auto shorterCount = text::characters(shorter).size();
    if (longerCharacters.size() != shorterCount + 9 || !text::lowercased(longer).ends_with(".disabled")) {
        return false;
    }
    return longer.starts_with(shorter);
}

/// A rename in one folder that adds or removes ".disabled".
bool isDisabledToggle(const FileURL& a, const FileURL& b) {
    const Components first = PluginRoot::lexicalComponents(a);
    const Components second = PluginRoot::lexicalComponents(b);
    if (first.size() != second.size() || !equalComponents(first, second, first.size() - 1)) {
        return false;
    }
    return addsDisabledSuffix(first.back(), second.back()) || addsDisabledSuffix(second.back(), first.back());
}

bool directionAllowed(const Zone& source, const Zone& destination, bool toggle) {
    using Kind = Zone::Kind;
    const bool sameRoot = source.index == destination.index;
    switch (source.kind) {
    case Kind::root:
        return destination.kind == Kind::trash || (destination.kind == Kind::unused && sameRoot) ||
               (destination.kind == Kind::root && sameRoot && toggle);
    case Kind::unused:
        return destination.kind == Kind::trash || (destination.kind == Kind::root && sameRoot) ||
               (destination.kind == Kind::unused && sameRoot && toggle);
    case Kind::trash:
        return destination.kind != Kind::trash || toggle;
    }
    return false;
}

class ZoneMap {
public:
    ZoneMap(const PathPolicy& policy, const std::vector<Components>& folders)
        : policy_(policy), folders_(folders) {}

    std::optional<Zone> zone(const FileURL& url) const {
        for (std::size_t i = 0; i < policy_.roots.size(); ++i) {
            if (isStrictlyInside(url, policy_.roots[i].url)) {
                return Zone{Zone::Kind::root, i};
            }
            if (isStrictlyInside(url, policy_.roots[i].unusedURL())) {
                return Zone{Zone::Kind::unused, i};
            }
        }
        const Components components = PluginRoot::lexicalComponents(url);
        const Components trash = PluginRoot::lexicalComponents(policy_.trash);
        if (components.size() == trash.size() + 1 && equalComponents(components, trash, trash.size())) {
            return Zone{Zone::Kind::trash, 0};
        }
        return std::nullopt;
    }

    /// The components of the zone's folder, resolved as the policy says.
    const Components& zoneFolder(const Zone& zone) const {
        const std::size_t roots = policy_.roots.size();
        switch (zone.kind) {
        case Zone::Kind::root:
            return folders_[zone.index];
        case Zone::Kind::unused:
            return folders_[roots + zone.index];
        case Zone::Kind::trash:
            break;
        }
        return folders_[2 * roots];
    }

    static bool isInside(const FileURL& child, const Components& folder) {
        const Components childComponents = resolved(child);
        return childComponents.size() >= folder.size() &&
               equalComponents(childComponents, folder, folder.size());
    }

private:
    const PathPolicy& policy_;
    const std::vector<Components>& folders_;
};

} // namespace

const std::vector<Components>& PathPolicy::ZoneFolders::of(const PathPolicy& policy) const {
    std::call_once(*once_, [&] {
        const auto components = [&](const FileURL& folder) {
            return policy.refusesSymlinkedZones ? PluginRoot::lexicalComponents(folder) : resolved(folder);
        };
        components_.reserve(2 * policy.roots.size() + 1);
        for (const auto& root : policy.roots) {
            components_.push_back(components(root.url));
        }
        for (const auto& root : policy.roots) {
            components_.push_back(components(root.unusedURL()));
        }
        components_.push_back(components(policy.trash));
    });
    return components_;
}

std::optional<MoveFailure> PathPolicy::validate(const FileURL& source, const FileURL& destination) const {
    const auto refused = MoveFailure::outsideAllowedFolders();
    if (hasDotComponents(source) || hasDotComponents(destination)) {
        return refused;
    }
    const ZoneMap zones(*this, zoneFolders_.of(*this));
    const auto sourceZone = zones.zone(source);
    const auto destinationZone = zones.zone(destination);
    if (!sourceZone || !destinationZone ||
        !directionAllowed(*sourceZone, *destinationZone, isDisabledToggle(source, destination))) {
        return refused;
    }
    if (!zones.isInside(source.parent(), zones.zoneFolder(*sourceZone)) ||
        !zones.isInside(destination.parent(), zones.zoneFolder(*destinationZone))) {
        return refused;
    }
    return std::nullopt;
}

} // namespace td
