/*
 * Computes what the history page shows, as plain texts and flags without widgets or stored state.
 * describeHistoryPage answers an empty history with the empty panel; otherwise it filters the
 * entries by the query and turns the matches into rows. A row's title needs the whole history and
 * not just its own entry, because an undo is named after the batch it undid. The present and the
 * calendar are passed in, so the texts about days depend on nothing but the arguments and the
 * language.
 */
#include "Tandrel/LibraryPages/HistoryPageDescription.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "TDPlatform/UnicodeText.hpp"
#include "TDPlatform/UserAccount.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>

namespace td {
namespace {

std::string formatName(PluginFormat format) {
    return std::string(rawValue(format));
}

// The journal's timestamps and the calendar may count in different units. The cast keeps the clock
// and drops whatever is finer than the calendar's unit.
Calendar::Time instant(Timestamp date) {
    return std::chrono::time_point_cast<Calendar::Time::duration>(date);
}

std::string firstName(const HistoryEntry& entry) {
    // Guards front(), which is undefined on an empty list; an entry without paths gets an empty
    // name.
    return entry.paths.empty() ? std::string() : historyFileName(entry.paths.front());
}

/// The plug-in names as one text: up to three listed, more as the first two and how many others.
std::optional<std::string> names(const HistoryEntry& entry) {
    std::vector<std::string> plugins = entry.pluginNames();
    if (plugins.empty()) {
        return std::nullopt;
    }
    // The number of others is taken before the list is cut. Five names give 5 - 2 = 3, so the text
    // lists the first two and "3 more". Since three names are still listed in full, the smallest
    // number here is 2, for four names.
    if (plugins.size() > 3) {
        const std::size_t others = plugins.size() - 2;
        plugins.resize(2);
        plugins.push_back(texts::text("%lld more", {others}));
    }
    return texts::listJoined(plugins);
}

std::string issueGroupSubject(IssueKind kind) {
    switch (kind) {
    case IssueKind::installedTwice:
        return texts::text("Older copies");
    case IssueKind::samePluginID:
        return texts::text("Plugin ID conflicts");
    case IssueKind::intelOnly:
        return texts::text("Intel-only files");
    case IssueKind::legacyDisabled:
        return texts::text("Files turned off the old way");
    case IssueKind::notAPlugin:
        return texts::text("Files that aren’t plugins");
    case IssueKind::orphanData:
        return texts::text("Data files without their plugin");
    case IssueKind::cameBack:
        return texts::text("Files that came back after an update");
    }
    // Reached only by a value outside the cases above; the subject is then empty.
    return {};
}

// Says what the user acted on, taken from where the batch was started, while verb says what was
// done. historyTitle joins the two and calls this after following undo origins to their end, so no
// undo origin arrives here.
std::string subject(const HistoryEntry& entry) {
    const BatchOrigin& origin = entry.origin;
    if (origin.as<origin::Selection>() != nullptr) {
        if (auto listed = names(entry)) {
            return *listed;
        }
        // Used when the selection holds no plug-in names. A single file is named by its file name,
        // and other numbers of files are counted.
        return entry.paths.size() == 1 ? firstName(entry)
                                       : texts::text("^[%lld file](inflect: true)", {entry.paths.size()});
    }
    if (const auto* brand = origin.as<origin::Brand>()) {
        return brand->name;
    }
    if (const auto* brands = origin.as<origin::Brands>()) {
        return texts::text("^[%lld brand](inflect: true)", {brands->count});
    }
    if (const auto* brandFormat = origin.as<origin::BrandFormat>()) {
        return texts::text("%@ %@ files", {brandFormat->name, formatName(brandFormat->format)});
    }
    if (const auto* issue = origin.as<origin::Issue>()) {
        return issue->kind == IssueKind::installedTwice ? texts::text("Older copy of %@", {firstName(entry)})
                                                        : firstName(entry);
    }
    if (const auto* group = origin.as<origin::IssueGroup>()) {
        return issueGroupSubject(group->kind);
    }
    if (const auto* format = origin.as<origin::StorageFormat>()) {
        return texts::text("All %@ files", {formatName(format->format)});
    }
    if (origin.as<origin::StorageUnused>() != nullptr) {
        return texts::text("Everything in Unused");
    }
    // Origins without a case above fall back to the first file's name, which is empty when the
    // entry has no paths.
    return firstName(entry);
}

bool cameBackOrigin(const BatchOrigin& origin) {
    const auto* issue = origin.as<origin::Issue>();
    const auto* group = origin.as<origin::IssueGroup>();
    return (issue != nullptr && issue->kind == IssueKind::cameBack) ||
           (group != nullptr && group->kind == IssueKind::cameBack);
}

std::string verb(const HistoryEntry& entry) {
    // Comes before the kind, which would otherwise give the plain "moved to Unused" and lose that
    // the files had returned.
    if (cameBackOrigin(entry.origin)) {
        return texts::text("moved to Unused again");
    }
    switch (entry.kind) {
    case OperationKind::moveToUnused:
        return texts::text("moved to Unused");
    case OperationKind::turnBackOn:
        return texts::text("turned back on");
    case OperationKind::moveToTrash:
        return texts::text("moved to Trash");
    case OperationKind::undo:
        return texts::text("undone");
    }
    return {};
}

// One file is shown by its path, shortened by the home folder. Otherwise the parts are the file
// count, the formats and the size, joined by " · ", and formats or size are left out when there
// are none or the size is 0.
std::string detail(const HistoryEntry& entry, const FileURL& home) {
    if (entry.paths.size() == 1) {
        return userAccount::abbreviatingWithTilde(entry.paths.front(), home);
    }
    std::string out = texts::text("^[%lld file](inflect: true)", {entry.paths.size()});
    if (const auto formats = entry.formats(); !formats.empty()) {
        std::string joined;
        for (const PluginFormat format : formats) {
            joined += (joined.empty() ? "" : ", ") + formatName(format);
        }
        out += " · " + joined;
    }
    if (entry.bytes > 0) {
        out += " · " + UpdateText::size(entry.bytes);
    }
    return out;
}

HistoryRow row(const HistoryEntry& entry, const HistoryInputs& inputs, Calendar::Time now,
               const Calendar& calendar) {
    // The first test matters when nothing was moved: with 0 done, 0 reverted and 2 failed, 0 >= 0
    // alone would count as fully undone and take away "Try again". With 3 done, 3 reverted and 1
    // failed the entry is fully undone, so the retry goes, though the failure text below stays.
    const bool fullyUndone = entry.doneCount > 0 && entry.revertedCount >= entry.doneCount;
    HistoryRow out;
    // The row carries its own copy of the entry, so the page's buttons can act on it without
    // searching the history again.
    out.entry = entry;
    out.time = historyTime(entry.date, now, calendar);
    out.title = historyTitle(entry, inputs.history);
    out.detail = detail(entry, inputs.home);
    out.canRetry = entry.failedCount > 0 && !fullyUndone;
    if (entry.failedCount > 0) {
        out.failure = texts::text(" · %lld couldn’t be moved", {entry.failedCount});
    }
    if (entry.canUndo()) {
        out.undoButton =
            entry.undoLabel() == UndoLabel::putBack ? texts::text("Put back") : texts::text("Undo");
    } else {
        // Set for a partly reverted entry too, as long as it can't be undone any more. While it
        // still can, the button is offered and this stays false.
        out.undone = entry.revertedCount > 0;
    }
    return out;
}

// The same counts as in the empty panel's line, without "First scan:", because the list's row has
// that as its title.
std::string scanCounts(const ScanRow& scan) {
    return texts::text("^[%lld plugin file](inflect: true) from ^[%lld brand](inflect: true)",
                       {scan.files, scan.brands});
}

} // namespace

std::string historyTime(Timestamp date, Calendar::Time now, const Calendar& calendar) {
    const Calendar::Time at = instant(date);
    const std::string time = calendar.shortTime(at);
    switch (calendar.daysBetween(at, now)) {
    case 0:
        return texts::text("Today, %@", {time});
    case 1:
        return texts::text("Yesterday, %@", {time});
    default:
        // A skeleton names the wanted fields, month and day, and leaves their order and
        // punctuation to the locale.
        return texts::text("%@, %@", {calendar.formatSkeleton(at, "MMMd"), time});
    }
}

std::string historyFileName(std::string_view path) {
    std::string name = FileURL(path).lastPathComponent();
    constexpr std::string_view disabled = ".disabled";
    // Matches in lower case, so ".Disabled" counts too. The size must be greater than the
    // suffix's, so a file called just ".disabled" isn't cut down to nothing here.
    if (name.size() > disabled.size() && text::lowercased(name).ends_with(disabled)) {
        name.resize(name.size() - disabled.size());
    }
    // Removes the extension left after the suffix: "Echo.vst3.disabled" becomes "Echo.vst3" above
    // and "Echo" here.
    return std::string(nameWithoutExtension(name));
}

std::string historyTitle(const HistoryEntry& entry, const std::vector<HistoryEntry>& history) {
    // An undo names what it undid, which may itself be an undo; walking the chain at most once
    // around the history ends it even in a journal whose batches undo one another.
    std::vector<const char*> prefixes;
    const HistoryEntry* current = &entry;
    std::string inner;
    while (const auto* undo = current->origin.as<origin::Undo>()) {
        prefixes.push_back(undo->kind == OperationKind::moveToTrash ? "Put back: %@" : "Undid: %@");
        const auto undone = std::find_if(history.begin(), history.end(), [&](const HistoryEntry& other) {
            return other.id == undo->batchID;
        });
        // The end test guards the dereference below. As for the limit, two batches that undo each
        // other make a history of 2, so the walk stops at the third prefix and the title ends in
        // "an earlier change".
        if (undone == history.end() || prefixes.size() > history.size()) {
            inner = texts::text("an earlier change");
            current = nullptr;
            break;
        }
        current = &*undone;
    }
    // Null means the walk gave up and the inner text is already set. Otherwise the pointer is at
    // the change that the chain of undos started from.
    if (current != nullptr) {
        inner = texts::text("%@ %@", {subject(*current), verb(*current)});
    }
    // The prefixes were collected from the outside in, so they are applied backwards. If C put
    // back what B moved to Trash, the one prefix gives "Put back: " and B's title; if D then undid
    // C, its "Undid: " was collected first and goes on last, in front.
    for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
        inner = texts::text(*prefix, {inner});
    }
    return inner;
}

HistoryPageDescription describeHistoryPage(const HistoryInputs& inputs, const SearchQuery& query,
                                           Calendar::Time now, const Calendar& calendar) {
    HistoryPageDescription page;
    // Decided before the query is looked at: with no history at all, a search still gets the empty
    // panel and not a no-results title.
    if (inputs.history.empty()) {
        page.isEmptyPanel = true;
        if (inputs.firstScan) {
            page.firstScanLine = texts::text(
                "First scan: ^[%lld plugin file](inflect: true) from ^[%lld brand](inflect: true)",
                {inputs.firstScan->files, inputs.firstScan->brands});
        }
        return page;
    }
    for (const HistoryEntry& entry : inputs.history) {
        // Rows keep the order of the history they are given; nothing is sorted here.
        if (query.matches(entry.searchFields())) {
            page.rows.push_back(row(entry, inputs, now, calendar));
        }
    }
    // The title quotes the query, so it is made for a non-empty one only.
    if (page.rows.empty() && !query.isEmpty()) {
        page.noResultsTitle = texts::text("No changes match “%@”", {query.text()});
    }
    // During a search the first scan is left out, so that the list holds matching changes and
    // nothing else.
    if (query.isEmpty() && inputs.firstScan) {
        page.firstScan = HistoryFirstScanRow{.time = historyTime(inputs.firstScan->at, now, calendar),
                                             .counts = scanCounts(*inputs.firstScan)};
    }
    return page;
}

} // namespace td
