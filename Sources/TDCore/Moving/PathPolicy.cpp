#include "TDCore/Moving/PathPolicy.hpp"

#include "TDPlatform/RealPath.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace td {
namespace {

/// The part of the file system a path lies in: a root, its Unused folder, or the Trash.
struct Zone {
    enum class Kind { root, unused, trash };
    Kind kind = Kind::trash;
    std::size_t index = 0;
};

// Paths here are absolute, hold no "." or ".." and no empty components, and end without a slash
// unless they are "/": then one path lies inside another exactly when its text begins with the
// other's and goes on with a slash. Texts compare byte for byte, as the file system compares
// names: two spellings of one text under canonical equivalence name two different folders here,
// so they are two zones.

/// The components joined into such a path.
std::string joined(const std::vector<std::string>& components) {
    std::string path;
    for (std::size_t i = 1; i < components.size(); ++i) {
        path.append("/").append(components[i]);
    }
    return path.empty() ? std::string("/") : path;
}

/// A path without "." or ".." with its doubled slashes removed.
std::string withoutEmptyComponents(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        if (c != '/' || out.empty() || out.back() != '/') {
            out.push_back(c);
        }
    }
    if (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    return out;
}

/// What follows `folder` in `path` when `path` lies strictly inside it.
std::optional<std::string_view> strictlyInside(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        return path.size() > 1 ? std::optional(path.substr(1)) : std::nullopt;
    }
    if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/') {
        return std::nullopt;
    }
    return path.substr(folder.size() + 1);
}

bool isInside(std::string_view path, std::string_view folder) {
    return path == folder || strictlyInside(path, folder);
}

/// Appends one component to such a path.
void append(std::string& path, std::string_view component) {
    if (path != "/") {
        path.push_back('/');
    }
    path.append(component);
}

/// A path as it lies on the disk: its real path, and a handle on it when it exists.
struct Resolved {
    std::string path;
    UniqueFd handle;
};

/// The real path of a path that may not exist: the nearest existing ancestor resolved, the
/// missing names appended unchanged.
Resolved resolved(const FileURL& url) {
    FileURL current = url.standardized();
    std::deque<std::string> missing;
    while (true) {
        std::optional<ResolvedItem> real = resolvedItem(current.path());
        if (real || current.path() == "/") {
            Resolved result{real ? std::move(real->path) : std::string("/"),
                            missing.empty() && real ? std::move(real->handle) : UniqueFd()};
            for (const auto& name : missing) {
                append(result.path, name);
            }
            return result;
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
bool addsDisabledSuffix(std::string_view longer, std::string_view shorter) {
    const auto longerCount = text::characters(longer).size();
    const auto shorterCount = text::characters(shorter).size();
    if (longerCount != shorterCount + 9 || !text::lowercased(longer).ends_with(".disabled")) {
        return false;
    }
    return longer.starts_with(shorter);
}

/// A rename in one folder that adds or removes ".disabled", of two paths without empty
/// components.
bool isDisabledToggle(std::string_view a, std::string_view b) {
    const std::size_t slash = a.rfind('/');
    if (slash != b.rfind('/') || a.substr(0, slash) != b.substr(0, slash)) {
        return false;
    }
    const auto first = a.substr(slash + 1);
    const auto second = b.substr(slash + 1);
    return addsDisabledSuffix(first, second) || addsDisabledSuffix(second, first);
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

/// The zone folders' paths in the policy's order: the roots, their Unused folders, the Trash.
class ZoneMap {
public:
    explicit ZoneMap(const std::vector<std::string>& folders)
        : folders_(folders), roots_(folders.size() / 2) {}

    /// The zone of a path without empty components, by its text.
    std::optional<Zone> zone(std::string_view path) const {
        for (std::size_t i = 0; i < roots_; ++i) {
            if (strictlyInside(path, folders_[i])) {
                return Zone{Zone::Kind::root, i};
            }
            if (strictlyInside(path, folders_[roots_ + i])) {
                return Zone{Zone::Kind::unused, i};
            }
        }
        const auto inTrash = strictlyInside(path, folders_[2 * roots_]);
        if (inTrash && inTrash->find('/') == std::string_view::npos) {
            return Zone{Zone::Kind::trash, 0};
        }
        return std::nullopt;
    }

    /// The position of the zone's folder in the policy's order.
    std::size_t position(const Zone& zone) const {
        switch (zone.kind) {
        case Zone::Kind::root:
            return zone.index;
        case Zone::Kind::unused:
            return roots_ + zone.index;
        case Zone::Kind::trash:
            break;
        }
        return 2 * roots_;
    }

private:
    const std::vector<std::string>& folders_;
    std::size_t roots_;
};

} // namespace

const PathPolicy::ZonePaths& PathPolicy::ZoneFolders::of(const PathPolicy& policy) const {
    std::call_once(*once_, [&] {
        const auto add = [&](const FileURL& folder) {
            std::string written = joined(PluginRoot::lexicalComponents(folder));
            paths_.resolved.push_back(policy.refusesSymlinkedZones ? written : resolved(folder).path);
            paths_.written.push_back(std::move(written));
        };
        paths_.written.reserve(2 * policy.roots.size() + 1);
        paths_.resolved.reserve(2 * policy.roots.size() + 1);
        for (const auto& root : policy.roots) {
            add(root.url);
        }
        for (const auto& root : policy.roots) {
            add(root.unusedURL());
        }
        add(policy.trash);
    });
    return paths_;
}

std::optional<MoveFailure> PathPolicy::validate(const FileURL& source, const FileURL& destination) const {
    auto verdict = check(source, destination);
    if (auto* refused = std::get_if<MoveFailure>(&verdict)) {
        return std::move(*refused);
    }
    return std::nullopt;
}

std::variant<PathPolicy::CheckedFolders, MoveFailure> PathPolicy::check(const FileURL& source,
                                                                        const FileURL& destination) const {
    const auto refused = MoveFailure::outsideAllowedFolders();
    if (hasDotComponents(source) || hasDotComponents(destination)) {
        return refused;
    }
    const ZonePaths& folders = zoneFolders_.of(*this);
    const ZoneMap zones(folders.written);
    const std::string from = withoutEmptyComponents(source.path());
    const std::string to = withoutEmptyComponents(destination.path());
    const auto sourceZone = zones.zone(from);
    const auto destinationZone = zones.zone(to);
    if (!sourceZone || !destinationZone ||
        !directionAllowed(*sourceZone, *destinationZone, isDisabledToggle(from, to))) {
        return refused;
    }
    Resolved sourceFolder = resolved(source.parent());
    if (!isInside(sourceFolder.path, folders.resolved[zones.position(*sourceZone)])) {
        return refused;
    }
    Resolved destinationFolder = resolved(destination.parent());
    if (!isInside(destinationFolder.path, folders.resolved[zones.position(*destinationZone)])) {
        return refused;
    }
    return CheckedFolders{std::move(sourceFolder.handle), std::move(destinationFolder.handle)};
}

} // namespace td
