#pragma once
// Release notes the updates page asks to show in the release-notes sheet: the notes page, the
// name of the product or application and the version whose notes are wanted.

#include "TDUpdates/HTTP/URL.hpp"

#include <optional>
#include <string>

namespace td {

struct ReleaseNotesRequest {
    URL url;
    std::string name;
    std::optional<std::string> version;

    /// The sheet's heading: the name, a space and the version; the name alone without a version.
    std::string title() const { return version ? name + " " + *version : name; }

    friend bool operator==(const ReleaseNotesRequest&, const ReleaseNotesRequest&) = default;
};

} // namespace td
