/*
 * Builds the version column's text; an available update sets `latest` even when its version is
 * unknown, so the arrow still shows.
 */
#include "Tandrel/UpdatesPages/UpdateRowParts.hpp"

namespace td {

VersionText versionText(const std::optional<std::string>& installed, bool updateAvailable,
                        const std::optional<std::string>& latest) {
    VersionText out{installed.value_or("\u2014"), std::nullopt};
    if (updateAvailable) {
        out.latest = latest.value_or("");
    }
    return out;
}

} // namespace td
