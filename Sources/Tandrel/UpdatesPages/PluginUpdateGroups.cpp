/*
 * Prepares the views of one brand's plug-in updates as plain values read from the page state.
 * pluginGroup makes the header and calls pluginRow for each update unless the group is folded;
 * pluginRow combines the update with its source lines and the installer controls. The header's
 * button and the source lines both look up the vendor's status in the facts, the first for a web
 * site and the second for a failure.
 */
#include "Tandrel/UpdatesPages/PluginUpdateGroups.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Catalog/VendorDirectory.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {
namespace {

std::string withoutWWW(std::string host) {
    const std::string www = "www.";
    for (auto at = host.find(www); at != std::string::npos; at = host.find(www, at)) {
        host.erase(at, www.size());
    }
    return host;
}

// The built-in directory is consulted only when the report gives no web site for the vendor.
std::optional<URL> websiteOf(const UpdatesPageState& state, const std::string& vendor) {
    if (const VendorUpdateStatus* const status = state.facts().vendor(vendor); status && status->website) {
        return status->website;
    }
    if (const auto directory = VendorDirectory::website(vendor)) {
        return URL::parse(*directory);
    }
    return std::nullopt;
}

std::vector<RowLine> sourceLines(const UpdatesPageState& state, const ProductUpdate& update) {
    const UpdatesFacts& facts = state.facts();
    const VendorUpdateStatus* const vendor = facts.vendor(update.vendorKey);
    const auto& latest = update.latest;
    if (!latest) {
        return {};
    }
    // A failed check matters only for a version that came from a source. One without a source was
    // set by hand, so it keeps its ordinary line below even while the vendor's check fails.
    // Otherwise the warning comes first, followed by the last known version.
    if (vendor && vendor->failure && latest->source) {
        return {{failureLine(*vendor->failure), ThemeColor::tdWarn, false},
                {UpdateText::lastKnown(*latest, facts.now, facts.calendar), ThemeColor::tdInk2, true}};
    }
    std::vector<RowLine> lines{
        {UpdateText::source(*latest, facts.now, facts.calendar), ThemeColor::tdMute, false}};
    if (latest->source == FeedSource::claude) {
        lines.push_back(
            {texts::text("Check the release notes before installing."), ThemeColor::tdInk2, true});
    }
    return lines;
}

} // namespace

std::string failureLine(const SourceError& error) {
    if (error.kind() == SourceError::Case::unreachable) {
        return texts::text("Couldn’t reach %@", {error.host()});
    }
    return UpdateText::failure(error);
}

std::optional<OpenButton> openButton(const UpdatesPageState& state, const std::string& vendor) {
    // An installed manager wins over the web site, and the button then carries the application and
    // no address.
    if (const auto manager = state.facts().installedManager(vendor)) {
        return OpenButton{texts::text("Open %@", {manager->name}), true, manager->app, std::nullopt};
    }
    if (const auto website = websiteOf(state, vendor)) {
        // Only the label is shortened; the button still opens the full address. An address without
        // a host is shown whole, so that the label is not left without a place.
        const std::string place = website->host().empty() ? website->text() : withoutWWW(website->host());
        return OpenButton{texts::text("Open %@", {place}), false, std::nullopt, website};
    }
    return std::nullopt;
}

PluginRowView pluginRow(const UpdatesPageState& state, const ProductUpdate& update) {
    const UpdatesFacts& facts = state.facts();
    const auto& latest = update.latest;
    PluginRowView row;
    row.update = update;
    row.select = selectBox(facts, update.productID);
    row.version = versionText(update.installedDisplay, update.state == UpdateState::updateAvailable,
                              latest ? std::optional(latest->rawVersion) : std::nullopt);
    for (const PluginFormat format : update.formats) {
        row.formats.push_back(formatChipLook(format, std::nullopt, true, false));
    }
    row.source = sourceLines(state, update);
    if (latest && latest->releaseNotesURL) {
        row.notes = NotesLink{*latest->releaseNotesURL, update.name, latest->rawVersion};
    }
    if (latest) {
        row.website = latest->downloadURL;
    }
    // The button and the line use the same identifier as the select box above, so the three always
    // describe the same download. Once one exists, this is none and the line shows its state.
    row.download = downloadButton(facts, update.productID);
    row.installer = installerLine(facts, update.productID, state.brandName(update.vendorKey));
    row.offersFoundVersion = latest && !latest->source;
    row.showBrandLabel = texts::text("Show %@", {state.brandName(update.vendorKey)});
    row.trashLabel = texts::text("Move %@ to Trash…", {update.name});
    return row;
}

PluginGroupView pluginGroup(const UpdatesPageState& state, const BrandGroups::Group& group) {
    // A search unfolds the group for display only. The brand stays in the collapsed set, so the
    // group is folded again when the query is cleared.
    const bool searching = !state.query().isEmpty();
    PluginGroupView view;
    view.vendor = group.vendor;
    view.brandName = state.brandName(group.vendor);
    view.count = texts::text(" · ^[%lld update](inflect: true)", {group.rows.size()});
    view.collapsed = !searching && state.facts().collapsedBrands.contains(group.vendor);
    view.foldable = !searching;
    view.tooltip = searching ? "" : texts::text(view.collapsed ? "Show updates" : "Hide updates");
    // During a search this reads "Expanded", because the group then counts as not collapsed, while
    // the tooltip is empty.
    view.accessibleValue = texts::text(view.collapsed ? "Collapsed" : "Expanded");
    view.open = openButton(state, group.vendor);
    view.showLabel = texts::text("Show %@", {view.brandName});
    view.trashLabel = texts::text("Move All %@ Plugins to Trash…", {view.brandName});
    for (const ProductUpdate& update : group.rows) {
        // The identifier is added before the folding test. A folded group of three updates thus
        // has three identifiers and no row views, and pluginRow does no work for it.
        view.rowIDs.push_back(update.productID);
        if (!view.collapsed) {
            view.rows.push_back(pluginRow(state, update));
        }
    }
    return view;
}

} // namespace td
