#pragma once
// A file or folder in a plug-in folder that is not a plug-in bundle; it moves with its owners.

#include "TDCore/Records/BundleState.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace td {

struct DataItem {
    FileURL url;
    PluginFormat format = PluginFormat::au;
    RootScope scope = RootScope::user;
    bool isDirectory = false;
    BundleState state = BundleState::active;

    /// A folder's last path component; a file's without its path extension.
    std::string stem() const {
        return isDirectory ? url.lastPathComponent() : url.lastComponentWithoutExtension();
    }

    /// A file (not a folder) with one of the data-file extensions of the Acustica plug-ins.
    bool isAcusticaData() const {
        if (isDirectory) {
            return false;
        }
        static constexpr std::array<std::string_view, 5> extensions{"xml", "eng", "n2s", "aut", "aqu"};
        const std::string extension = text::lowercased(url.pathExtension());
        return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
    }

    friend bool operator==(const DataItem&, const DataItem&) = default;
};

} // namespace td

template <>
struct std::hash<td::DataItem> {
    std::size_t operator()(const td::DataItem& item) const noexcept {
        std::size_t seed = std::hash<td::FileURL>{}(item.url);
        const auto mix = [&seed](std::size_t value) {
            seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
        };
        mix(static_cast<std::size_t>(item.format));
        mix(static_cast<std::size_t>(item.scope));
        mix(item.isDirectory ? 1U : 0U);
        mix(static_cast<std::size_t>(item.state));
        return seed;
    }
};
