#pragma once
// The sharing question (may the names of plug-ins the version list does not know be sent?), the
// rows of skipped versions, and the folded "Not checked" section listing what the check could not
// cover: products missing from the list, brands that cannot be checked or whose files carry no
// version, vendors whose check failed, and the skipped versions.

#include "TDApp/Updates/UpdateRows.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"
#include "Tandrel/UpdatesPages/UpdatesPageState.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

struct ConsentView {
    std::string title;
    std::string body;
    /// One line per waiting plug-in, "Brand — Product".
    std::string list;
    friend bool operator==(const ConsentView&, const ConsentView&) = default;
};

/// "Name 2.1" and "Stop skipping".
struct SkippedRowView {
    ProductUpdate update;
    std::string text;
    friend bool operator==(const SkippedRowView&, const SkippedRowView&) = default;
};

struct StatusText {
    std::string text;
    ThemeColor color = ThemeColor::tdMute;
    friend bool operator==(const StatusText&, const StatusText&) = default;
};

struct NotCheckedView {
    /// "3 plugins aren’t in the version list yet."; none when every product is in it.
    std::optional<std::string> missing;
    /// What became of their names, by the sharing answer and the last send.
    std::optional<StatusText> missingStatus;
    std::optional<std::string> uncheckable;
    std::optional<std::string> withoutVersion;
    /// "Couldn’t check: Vendor — reason", one per failed vendor without a shown update.
    std::vector<std::string> failed;
    std::vector<SkippedRowView> skipped;
    friend bool operator==(const NotCheckedView&, const NotCheckedView&) = default;
};

/// "1 plugin isn’t …" or "N plugins aren’t in the version list yet.".
std::string missingText(std::size_t count);
ConsentView consent(const UpdatesFacts& facts);
SkippedRowView skippedRow(const ProductUpdate& update);
NotCheckedView notChecked(const UpdatesPageState& state);

} // namespace td
