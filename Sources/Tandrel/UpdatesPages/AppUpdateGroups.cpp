/*
 * Builds the view data for one kind of application on the updates page, without touching a widget.
 * appsGroup takes the state's list for the kind, splits it by the source filter into updates, up
 * to date and other, and makes rows of the applications through appRow. The two later lists each
 * shrink to one folded line unless their key is in the expanded set or a search is active. Copies
 * are counted over the whole report and not over the state's list, so a narrowed list doesn't
 * change whether paths are shown.
 */
#include "Tandrel/UpdatesPages/AppUpdateGroups.hpp"

#include "TDApp/Updates/AppGroup.hpp"
#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

// The first test that applies decides, so a superseded application says so even when an update is
// available too. The second test also ensures that app.latest has a value where the source line
// reads it.
std::vector<RowLine> stateLines(const UpdatesPageState& state, const AppUpdate& app) {
    if (app.supersededBy) {
        return {{texts::text("Superseded by %@", {*app.supersededBy}), ThemeColor::tdMute, false}};
    }
    if (!app.latest) {
        return {{texts::text("Not in the version list"), ThemeColor::tdMute, false}};
    }
    if (app.state != UpdateState::updateAvailable) {
        return {{texts::text("Up to date"), ThemeColor::tdMute, false}};
    }
    const UpdatesFacts& facts = state.facts();
    std::vector<RowLine> lines{
        {UpdateText::source(*app.latest, facts.now, facts.calendar), ThemeColor::tdMute, false}};
    if (app.latest->source == FeedSource::claude) {
        lines.push_back(
            {texts::text("Check the release notes before installing."), ThemeColor::tdInk2, true});
    }
    return lines;
}

// A manager is opened by its own path. Any other kind opens the installed manager of its vendor,
// and gets no button when there is none.
std::optional<OpenButton> openButtonOf(const UpdatesPageState& state, const AppUpdate& app) {
    if (app.kind == AppKind::manager) {
        return OpenButton{texts::text("Open %@", {app.name}), false, FileURL(app.path), std::nullopt};
    }
    if (const auto manager = state.facts().installedManager(app.vendorKey)) {
        return OpenButton{texts::text("Open %@", {manager->name}), false, manager->app, std::nullopt};
    }
    return std::nullopt;
}

// An application that is itself in `all` counts as well, so a single installation gives 1 and
// appRow shows the path from 2 on.
int copiesOf(const AppUpdate& app, const std::vector<AppUpdate>& all) {
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const AppUpdate& other) { return other.key == app.key; }));
}

} // namespace

bool isAppStore(const URL& url) {
    // Schemes are case-insensitive, and the parsed address keeps them lower-cased.
    return url.scheme() == "macappstore" || url.host() == appStoreHost;
}

AppRowView appRow(const UpdatesPageState& state, const AppUpdate& app, int copies) {
    const UpdatesFacts& facts = state.facts();
    const std::string id = app.productID();
    const auto& latest = app.latest;
    AppRowView row;
    row.app = app;
    row.select = selectBox(facts, id);
    if (copies >= 2) {
        row.path = app.path;
    }
    row.version = versionText(app.installedDisplay, app.state == UpdateState::updateAvailable,
                              latest ? std::optional(latest->rawVersion) : std::nullopt);
    row.state = stateLines(state, app);
    row.open = openButtonOf(state, app);
    // A superseded update enters neither branch: it gets no skip, notes, link or download button,
    // but still its installer line below.
    if (app.state == UpdateState::skipped) {
        row.offersStopSkipping = true;
    } else if (app.state == UpdateState::updateAvailable && !app.supersededBy) {
        row.offersSkip = true;
        if (latest && latest->releaseNotesURL) {
            row.notes = NotesLink{*latest->releaseNotesURL, app.name, latest->rawVersion};
        }
        if (latest && latest->downloadURL) {
            const URL& link = *latest->downloadURL;
            row.link = LinkButton{texts::text(isAppStore(link) ? "Open App Store" : "Open Website"), link};
        }
        row.download = downloadButton(facts, id);
    }
    row.installer = installerLine(facts, id, state.brandName(app.vendorKey));
    return row;
}

std::optional<AppGroupView> appsGroup(const UpdatesPageState& state, AppKind kind, const std::string& title,
                                      const std::set<std::string>& expanded) {
    std::vector<AppUpdate> all;
    if (const auto& report = state.facts().report) {
        std::copy_if(report->apps.begin(), report->apps.end(), std::back_inserter(all),
                     [kind](const AppUpdate& app) { return app.kind == kind; });
    }
    const auto list = state.apps(kind);
    // Only an empty list gives no group. The split comes later, so a group can be returned without
    // updates, and then without a note.
    if (list.empty()) {
        return std::nullopt;
    }
    const SourceFilter filter = state.filter();
    const auto split = AppGroup::split(
        list, [filter](std::optional<FeedSource> source) { return acceptsSource(filter, source); });

    AppGroupView view;
    view.kind = kind;
    view.title = title;
    if (!split.updates.empty()) {
        view.note = texts::text("^[%lld update](inflect: true)", {split.updates.size()});
    }
    for (const AppUpdate& app : split.updates) {
        view.items.emplace_back(appRow(state, app, copiesOf(app, all)));
    }
    // The kind's name is part of both keys, so opening a sub-list of one kind leaves the same
    // sub-list of another kind folded.
    const std::string kindName(rawValue(kind));
    const auto addFolded = [&](const std::vector<AppUpdate>& apps, const std::string& label,
                               const std::string& key) {
        // An empty sub-list adds no line, so "0 up to date" doesn't appear.
        if (apps.empty()) {
            return;
        }
        // A search opens the lists without adding their keys to `expanded`, so they fold again
        // once the query is cleared, except those the user opened.
        if (expanded.contains(key) || !state.query().isEmpty()) {
            for (const AppUpdate& app : apps) {
                view.items.emplace_back(appRow(state, app, copiesOf(app, all)));
            }
        } else {
            view.items.emplace_back(FoldedApps{label, key});
        }
    };
    addFolded(split.upToDate, std::to_string(split.upToDate.size()) + " up to date", "apps-ok-" + kindName);
    addFolded(split.other, std::to_string(split.other.size()) + " without a found version or skipped",
              "apps-other-" + kindName);
    return view;
}

} // namespace td
