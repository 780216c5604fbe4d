#pragma once
// Pieces that plug-in and application update rows share: a styled line of text, the version
// column ("1.2 → 1.3"), the button that opens a manager application or a web site, and the link
// to release notes.

#include "TDPlatform/FileURL.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <optional>
#include <string>

namespace td {

/// A line of text in a theme colour, at the rows' size or at 11.5 px.
struct RowLine {
    std::string text;
    ThemeColor color = ThemeColor::tdInk;
    bool small = false;
    friend bool operator==(const RowLine&, const RowLine&) = default;
};

/// The installed version (an em dash without one) and, for an update, " → " and the new version
/// in `tdWarn`.
struct VersionText {
    std::string installed;
    std::optional<std::string> latest;

    /// The whole text as read.
    std::string plain() const { return latest ? installed + " \u2192 " + *latest : installed; }
    friend bool operator==(const VersionText&, const VersionText&) = default;
};

/// A button that opens either an installed application or a web site.
struct OpenButton {
    std::string label;
    /// Drawn as the row's default action.
    bool prominent = false;
    std::optional<FileURL> application;
    std::optional<URL> website;
    friend bool operator==(const OpenButton&, const OpenButton&) = default;
};

/// "Release notes" of a release: what `showNotes` is called with.
struct NotesLink {
    URL url;
    std::string name;
    std::string version;
    friend bool operator==(const NotesLink&, const NotesLink&) = default;
};

/// A web link button: "Open Website" or "Open App Store".
struct LinkButton {
    std::string label;
    URL url;
    friend bool operator==(const LinkButton&, const LinkButton&) = default;
};

VersionText versionText(const std::optional<std::string>& installed, bool updateAvailable,
                        const std::optional<std::string>& latest);

} // namespace td
