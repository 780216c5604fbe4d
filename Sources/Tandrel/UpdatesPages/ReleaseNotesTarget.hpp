#pragma once
// What the release-notes sheet shows: its heading, the version whose notes are wanted (none: no
// excerpt is looked for) and the notes page.

#include "TDUpdates/HTTP/URL.hpp"

#include <optional>
#include <string>

namespace td {

struct ReleaseNotesTarget {
    std::string title;
    std::optional<std::string> version;
    URL url;

    /// The title, a line feed and the page's address.
    std::string id() const { return title + "\n" + url.text(); }

    friend bool operator==(const ReleaseNotesTarget&, const ReleaseNotesTarget&) = default;
};

} // namespace td
