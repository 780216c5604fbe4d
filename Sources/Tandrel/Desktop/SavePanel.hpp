#pragma once
// The save panel: asks where a text goes, then writes it there as UTF-8 in one step, replacing a
// file of that name. Behind an interface so that exports are tested without a dialog.

#include "TDPlatform/FileURL.hpp"

#include <optional>
#include <string>

namespace td {

/// A file type offered by the panel: its description ("Comma-separated text") and extension
/// ("csv", without the dot).
struct SaveFileType {
    std::string description;
    std::string extension;
    friend bool operator==(const SaveFileType&, const SaveFileType&) = default;
};

struct SaveOutcome {
    enum class Kind { saved, cancelled, failed };
    Kind kind = Kind::cancelled;
    /// The file written, for `saved`.
    std::optional<FileURL> file;
    /// Why the write failed, for `failed`; the panel has shown it to the user.
    std::string error;
};

class SavePanel {
public:
    virtual ~SavePanel() = default;

    /// Proposes `name` with `type` as the one allowed type and writes `text` to the file chosen;
    /// a cancelled panel writes nothing, a failed write is shown in an alert and leaves an earlier
    /// file of that name as it was.
    virtual SaveOutcome save(const std::string& text, const std::string& name, const SaveFileType& type) = 0;
};

} // namespace td
