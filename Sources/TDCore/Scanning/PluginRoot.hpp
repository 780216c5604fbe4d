#pragma once
// A plug-in folder of one format, its Unused sibling and the path tests on it.
// Everything here works on path text: nothing reads the disk or resolves links.

#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

struct PluginRoot {
    PluginFormat format = PluginFormat::au;
    FileURL url;
    RootScope scope = RootScope::user;

    /// The nine standard plug-in folders under a home and a system folder, system ones first.
    static std::vector<PluginRoot> standard(const FileURL& home, const FileURL& system);

    /// The sibling folder named after the root with " (Unused)" appended.
    FileURL unusedURL() const;
    /// Whether `candidate` lies strictly inside the root folder.
    bool contains(const FileURL& candidate) const;
    /// Whether `candidate` lies strictly inside the Unused sibling.
    bool containsInUnused(const FileURL& candidate) const;

    /// "/" followed by the path's pieces, "." dropped and ".." removing the piece before it.
    static std::vector<std::string> lexicalComponents(const FileURL& url);
    /// The lexical components of `url` after those of `base`, when `base` is a strict prefix.
    static std::optional<std::vector<std::string>> relativeComponents(const FileURL& url,
                                                                      const FileURL& base);

    /// Where a file of this root goes when it is moved to Unused.
    std::optional<FileURL> unusedDestination(const FileURL& file) const;
    /// Where a file of the Unused sibling goes when it is turned back on.
    std::optional<FileURL> activeDestination(const FileURL& file) const;

    friend bool operator==(const PluginRoot&, const PluginRoot&) = default;
};

} // namespace td
