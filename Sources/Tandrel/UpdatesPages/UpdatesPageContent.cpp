/*
 * Turns the update facts, the search and the view state into plain values without touching a
 * widget. The mode comes first, from the facts alone, so neither the search nor the source filter
 * can move the page between a panel and the list. Only the parts that belong to that mode are then
 * filled, and the others keep their defaults. In list mode one UpdatesPageState supplies the rows
 * that match, while the summary counts the whole report.
 */
#include "Tandrel/UpdatesPages/UpdatesPageContent.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {
namespace {

// The report is tested first because the tests below read through it. With no update and no
// application but two submissions waiting for an answer, the result is list, since the panels have
// no place for the question.
UpdatesPageMode modeOf(const UpdatesFacts& facts) {
    if (!facts.report || !facts.report->feedGeneratedAt) {
        return UpdatesPageMode::noList;
    }
    const bool questionWaiting = !facts.shareUnknownPlugins && !facts.pendingSubmissions.empty();
    if (facts.report->available().empty() && facts.report->availableApps().empty() && !questionWaiting) {
        return UpdatesPageMode::upToDate;
    }
    return UpdatesPageMode::list;
}

std::optional<std::string> checkedText(const UpdatesFacts& facts) {
    if (!facts.report || !facts.report->feedGeneratedAt) {
        return std::nullopt;
    }
    return texts::text("Versions checked %@.",
                       {UpdateText::checked(*facts.report->feedGeneratedAt, facts.now, facts.calendar)});
}

// Reads the report without a test, so it may run only once modeOf has found one. Brands are
// counted by distinct vendorKey: updates with the keys a, a and b count as 3 updates from 2
// brands.
std::string summaryOf(const UpdatesFacts& facts) {
    const auto available = facts.report->available();
    std::set<std::string> brands;
    for (const ProductUpdate& update : available) {
        brands.insert(update.vendorKey);
    }
    std::string summary = UpdateText::summary(
        static_cast<std::int64_t>(available.size()), static_cast<std::int64_t>(brands.size()),
        static_cast<std::int64_t>(facts.report->availableApps().size()));
    if (const auto checked = checkedText(facts)) {
        summary += " " + *checked;
    }
    return summary;
}

void describeList(UpdatesPageContent& content, const UpdatesPageState& state, const UpdatesViewState& view) {
    const UpdatesFacts& facts = state.facts();
    const bool searching = !state.query().isEmpty();
    content.filter = view.filter;
    if (!facts.selection.empty()) {
        content.downloadInstallers = texts::text("Download installers (%lld)", {facts.selection.size()});
    }
    content.summary = summaryOf(facts);
    content.notice = state.notice();
    // The first two conditions repeat questionWaiting in modeOf and have to change with it, or the
    // list could open for a question it doesn't show. A search hides the question but leaves the
    // mode as it is.
    if (!facts.shareUnknownPlugins && !facts.pendingSubmissions.empty() && !searching) {
        content.consent = consent(facts);
    }
    if (state.nothingFound()) {
        content.nothingFound = texts::text("No updates match “%@”", {state.query().text()});
        content.nothingFoundHint = texts::text("Plugins that are up to date aren’t listed here.");
    }
    // The order here is the order on the page. UpdatesPageState::nothingFound tests the same three
    // kinds, so a new kind belongs in both places.
    for (const auto& [kind, title] :
         {std::pair{AppKind::daw, "DAWs"}, std::pair{AppKind::manager, "Installation Managers"},
          std::pair{AppKind::utility, "Utilities"}}) {
        if (auto group = appsGroup(state, kind, texts::text(title), view.expanded)) {
            content.appGroups.push_back(std::move(*group));
        }
    }
    const auto groups = state.groups();
    if (!groups.empty()) {
        // Counts updates, not groups: 3 updates from 2 brands give 3.
        content.pluginsNote = texts::text("^[%lld update](inflect: true)", {state.shown().size()});
        for (const auto& group : groups) {
            content.pluginGroups.push_back(pluginGroup(state, group));
        }
    }
    if (!searching) {
        content.notChecked = notChecked(state);
    } else {
        for (const ProductUpdate& update : state.foundSkipped()) {
            content.foundSkipped.push_back(skippedRow(update));
        }
    }
    content.footer.push_back(texts::text(
        "Versions found by Claude search can be wrong. Right-click a version to set it by hand."));
    if (facts.hasSelectColumn()) {
        content.footer.push_back(texts::text(
            "Installers are downloaded only from vendors’ own links and checked before you see them."));
    }
}

} // namespace

UpdatesPageContent describeUpdatesPage(const UpdatesFacts& facts, const SearchQuery& query,
                                       const UpdatesViewState& view) {
    const UpdatesPageState state(facts, query, view.filter);
    UpdatesPageContent content;
    content.mode = modeOf(facts);
    content.isDownloading = facts.isDownloading;
    switch (content.mode) {
    case UpdatesPageMode::noList:
        // No date is passed, as this mode means there is no report or one without feedGeneratedAt.
        content.panel.message = facts.hasProblem
                                    ? UpdateText::feedProblem(std::nullopt, facts.now, facts.calendar)
                                    : texts::text("The version list hasn’t been downloaded yet.");
        break;
    case UpdatesPageMode::upToDate:
        content.panel.message = texts::text("Everything is up to date");
        content.panel.headline = true;
        content.panel.checked = checkedText(facts);
        content.panel.notice = state.notice();
        break;
    case UpdatesPageMode::list:
        describeList(content, state, view);
        break;
    }
    return content;
}

} // namespace td
