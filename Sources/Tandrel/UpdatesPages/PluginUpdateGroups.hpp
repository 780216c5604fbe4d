#pragma once
// The plug-in updates of one brand on the updates page: the header bar (brand, count, folding,
// the button that opens the vendor's manager application or web site, and its menu) and one row
// per product update with its versions, formats, source, actions, installer controls and menu.

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDApp/Updates/BrandGroups.hpp"
#include "TDUpdates/Finding/SourceError.hpp"
#include "Tandrel/Theme/FormatChipLook.hpp"
#include "Tandrel/UpdatesPages/InstallerControls.hpp"
#include "Tandrel/UpdatesPages/UpdateRowParts.hpp"
#include "Tandrel/UpdatesPages/UpdatesPageState.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

struct PluginRowView {
    ProductUpdate update;
    SelectBoxLook select;
    VersionText version;
    /// One chip per format, on and without count.
    std::vector<FormatChipLook> formats;
    /// Where the version comes from, or why checking the vendor failed; may be empty.
    std::vector<RowLine> source;
    std::optional<NotesLink> notes;
    /// "Open Website": the release's download page.
    std::optional<URL> website;
    /// "Download" asks to confirm this request.
    std::optional<DownloadRequest> download;
    std::optional<InstallerLine> installer;
    /// "Use found version" in the menu: only for a version set by hand.
    bool offersFoundVersion = false;
    std::string showBrandLabel;
    std::string trashLabel;

    friend bool operator==(const PluginRowView&, const PluginRowView&) = default;
};

struct PluginGroupView {
    std::string vendor;
    std::string brandName;
    /// " · 3 updates".
    std::string count;
    /// Folded by the user, and no search active: only the header shows.
    bool collapsed = false;
    /// The chevron is hidden, and clicking does nothing, while a search is active.
    bool foldable = true;
    /// "Show updates", "Hide updates", or empty during a search.
    std::string tooltip;
    /// "Collapsed" or "Expanded".
    std::string accessibleValue;
    std::optional<OpenButton> open;
    std::string showLabel;
    std::string trashLabel;
    /// The identifiers of every row of the group, folded or not: unticked when it folds.
    std::vector<std::string> rowIDs;
    /// Empty while folded.
    std::vector<PluginRowView> rows;

    friend bool operator==(const PluginGroupView&, const PluginGroupView&) = default;
};

PluginGroupView pluginGroup(const UpdatesPageState& state, const BrandGroups::Group& group);
PluginRowView pluginRow(const UpdatesPageState& state, const ProductUpdate& update);
/// The vendor's installed manager application, else its web site (the report's, else the built-in
/// directory's); none without either.
std::optional<OpenButton> openButton(const UpdatesPageState& state, const std::string& vendor);
/// "Couldn’t reach host" without a full stop; every other failure as the update texts write it.
std::string failureLine(const SourceError& error);

} // namespace td
