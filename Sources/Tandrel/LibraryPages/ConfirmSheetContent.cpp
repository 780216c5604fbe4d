/*
 * Turns the summary of a prepared operation into the texts and flags that the confirmation sheet
 * renders. describeConfirmSheet picks the shown count first and hands it to both the title and the
 * confirm label, so the two name the same number. The remaining parts come from small helpers that
 * read the summary and return no value when there is nothing to say, which leaves that part out of
 * the sheet. Nothing here keeps state or touches the model, so equal summaries give equal contents
 * in the same language.
 */
#include "Tandrel/LibraryPages/ConfirmSheetContent.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {
namespace {

// The kind inside the undo origin is that of the batch being undone, while summary.kind is then
// undo itself. That difference lets the sheet say "Put back" for files coming out of the Trash and
// "Undo" for other changes.
bool isUndoOfTrashMove(const ConfirmationSummary& summary) {
    const auto* undo = summary.origin.as<origin::Undo>();
    return undo != nullptr && undo->kind == OperationKind::moveToTrash;
}

bool isIntelGroup(const BatchOrigin& origin) {
    const auto* group = origin.as<origin::IssueGroup>();
    return group != nullptr && group->kind == IssueKind::intelOnly;
}

// The switch returns for the three direct kinds and lets undo fall out to the last statement,
// where the origin decides the wording. With no default case, a compiler that checks enum switches
// can point out a newly added kind; until it gets a case here, such a kind would be titled as an
// undo.
std::string titleOf(const ConfirmationSummary& summary, int count) {
    switch (summary.kind) {
    case OperationKind::moveToUnused:
        return texts::text("Move ^[%lld file](inflect: true) to Unused?", {count});
    case OperationKind::turnBackOn:
        return texts::text("Turn ^[%lld file](inflect: true) back on?", {count});
    case OperationKind::moveToTrash:
        return texts::text("Move ^[%lld file](inflect: true) to Trash?", {count});
    case OperationKind::undo:
        break;
    }
    return isUndoOfTrashMove(summary) ? texts::text("Put back ^[%lld file](inflect: true)?", {count})
                                      : texts::text("Undo: put back ^[%lld file](inflect: true)?", {count});
}

// Follows the same split as titleOf, so a kind added to one needs its case in the other. The Trash
// and undo labels carry no number; for those the count stands in the title alone.
std::string confirmLabelOf(const ConfirmationSummary& summary, int count) {
    switch (summary.kind) {
    case OperationKind::moveToUnused:
        return texts::text("Move ^[%lld file](inflect: true)", {count});
    case OperationKind::turnBackOn:
        return texts::text("Turn on ^[%lld file](inflect: true)", {count});
    case OperationKind::moveToTrash:
        return texts::text("Move to Trash");
    case OperationKind::undo:
        break;
    }
    return isUndoOfTrashMove(summary) ? texts::text("Put back") : texts::text("Undo");
}

std::string messageOf(const ConfirmationSummary& summary) {
    // Tested before the kind, so for this group the text about Intel and Apple silicon replaces
    // the message the kind would get.
    if (isIntelGroup(summary.origin)) {
        return texts::text("These files run only on Intel and don’t load in a DAW running natively on Apple "
                           "silicon. You can put everything back from History.");
    }
    switch (summary.kind) {
    case OperationKind::moveToUnused:
        return texts::text(
            "DAWs stop seeing these files. You can turn them back on here or undo from History.");
    case OperationKind::turnBackOn:
        return texts::text(
            "These files go back to their plugin folders. DAWs see them after their next plugin scan.");
    case OperationKind::moveToTrash:
        return texts::text(
            "Files go to the Trash. You can put them back from History until you empty the Trash.");
    case OperationKind::undo:
        break;
    }
    return texts::text("Files go back where they were before this change.");
}

// Keeps the summary's order. The count and the format's raw value go into one translated text,
// while the arrow and folder are joined as they are, outside the translation tables.
std::vector<ConfirmDestinationRow> destinationRows(const std::vector<DestinationLine>& lines) {
    std::vector<ConfirmDestinationRow> rows;
    rows.reserve(lines.size());
    for (const auto& line : lines) {
        rows.push_back({line.format,
                        texts::text("^[%lld %@ file](inflect: true)", {line.count, rawValue(line.format)}),
                        "→ " + line.folder});
    }
    return rows;
}

std::optional<ColoredText> dataFileNote(const ConfirmationSummary& summary) {
    // The note makes sense beside plug-ins only. With 2 plug-ins and 3 data files the title counts
    // 2 and this note adds the 3; with 0 plug-ins and 3 data files the title already counts the 3,
    // so a note would repeat them.
    if (summary.dataFileCount < 1 || summary.pluginFileCount < 1) {
        return std::nullopt;
    }
    return ColoredText{texts::text("Also moves ^[%lld data file](inflect: true) these plugins use.",
                                   {summary.dataFileCount}),
                       ThemeColor::tdInk2};
}

std::optional<ColoredText> filterNote(const ConfirmationSummary& summary) {
    // Both tests are needed: the text quotes the filter's format, and reading an optional that
    // holds no value is undefined.
    if (summary.hiddenByFilterCount < 1 || !summary.filter) {
        return std::nullopt;
    }
    return ColoredText{texts::text("^[%lld other file](inflect: true) of these plugins stay where they are, "
                                   "because only %@ is shown.",
                                   {summary.hiddenByFilterCount, rawValue(*summary.filter)}),
                       ThemeColor::tdInk2};
}

std::optional<ColoredText> skippedNote(const ConfirmationSummary& summary) {
    if (summary.skippedCount < 1) {
        return std::nullopt;
    }
    return ColoredText{
        texts::text("^[%lld selected file](inflect: true) already in place.", {summary.skippedCount}),
        ThemeColor::tdMute};
}

std::optional<std::string> fileListLabel(const ConfirmationSummary& summary) {
    if (summary.fileNames.empty()) {
        return std::nullopt;
    }
    // A plain label, not a key of the translation tables.
    if (!summary.totalBytes) {
        return "Show all files";
    }
    return "Show all files · " + UpdateText::size(*summary.totalBytes);
}

std::string joinedLines(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        // The break goes before a name once there is text, so "a" and "b" give "a", a break and
        // "b", with none left at the end to show as a blank line.
        if (!text.empty()) {
            text += '\n';
        }
        text += name;
    }
    return text;
}

std::optional<ConfirmWarning> dawWarning(const std::vector<std::string>& names) {
    if (names.empty()) {
        return std::nullopt;
    }
    // One name and several need different sentences ("is" and "it", "are" and "them"), so they are
    // separate translation keys and not one text with a swapped word.
    if (names.size() == 1) {
        return ConfirmWarning{
            texts::text("%@ is open. Quit it before moving, or the changes show up after you restart it.",
                        {names.front()}),
            std::nullopt};
    }
    return ConfirmWarning{
        texts::text("%@ are open. Quit them before moving, or the changes show up after you restart them.",
                    {texts::listJoined(names)}),
        std::nullopt};
}

std::optional<ConfirmWarning> helperWarning(int count) {
    if (count <= 0) {
        return std::nullopt;
    }
    // One file takes "is" and "It’ll"; every other count the plural's "are" and "They’ll".
    const std::string text =
        count == 1
            ? texts::text("^[%lld file](inflect: true) is in folders only the helper can change. It’ll be "
                          "skipped until you allow moving plugin files.",
                          {count})
            : texts::text("^[%lld file](inflect: true) are in folders only the helper can change. They’ll "
                          "be skipped until you allow moving plugin files.",
                          {count});
    // This warning has a button title; the one about open DAWs passes none and so is text alone.
    return ConfirmWarning{text, "Allow…"};
}

} // namespace

ConfirmSheetContent describeConfirmSheet(const ConfirmationSummary& summary) {
    ConfirmSheetContent content;
    // Must be set before the title and the confirm label are made, as both read it. For example, 2
    // plug-ins and 3 data files show 2, and 0 plug-ins and 3 data files show 3.
    content.shownCount = summary.pluginFileCount >= 1 ? summary.pluginFileCount : summary.dataFileCount;
    content.title = titleOf(summary, content.shownCount);
    content.message = ColoredText{messageOf(summary), ThemeColor::tdInk2};
    content.destinations = destinationRows(summary.destinations);
    content.dataFileNote = dataFileNote(summary);
    content.filterNote = filterNote(summary);
    content.skippedNote = skippedNote(summary);
    content.fileListLabel = fileListLabel(summary);
    content.fileText = joinedLines(summary.fileNames);
    content.dawWarning = dawWarning(summary.runningDAWs);
    content.helperWarning = helperWarning(summary.needsHelperCount);
    content.cancelLabel = texts::text("Cancel");
    content.confirmLabel = confirmLabelOf(summary, content.shownCount);
    // An operation whose selected files were skipped as already in place can leave both counts at
    // 0. The sheet can still explain that through its skipped note, but the confirm button stays
    // off.
    content.confirmEnabled = summary.pluginFileCount + summary.dataFileCount > 0;
    return content;
}

} // namespace td
