#pragma once
// What the history page shows, worked out from the journal's entries, the first recorded scan,
// the search, the current time and a calendar: one row per batch with its time, title, detail and
// controls, newest first, and the first scan at the bottom, or the empty panel.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDApp/Operations/HistoryEntry.hpp"
#include "TDPlatform/Calendar.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDStore/ScanRow.hpp"
#include "TDStore/Timestamp.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

struct HistoryInputs {
    /// Newest first.
    std::vector<HistoryEntry> history{};
    std::optional<ScanRow> firstScan{};
    FileURL home{};
};

struct HistoryRow {
    HistoryEntry entry{};
    std::string time{};
    std::string title{};
    /// The file's path, or the count, formats and size of the files.
    std::string detail{};
    /// " · N couldn’t be moved" when moves failed, shown in `tdBad`; empty otherwise.
    std::string failure{};
    bool canRetry = false;
    /// "Undo" or "Put back"; empty when there is nothing left to undo.
    std::string undoButton{};
    /// Shows "Undone" in place of the undo button.
    bool undone = false;

    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

/// The row of the first scan: its time and its counts.
struct HistoryFirstScanRow {
    std::string time{};
    std::string counts{};

    friend bool operator==(const HistoryFirstScanRow&, const HistoryFirstScanRow&) = default;
};

struct HistoryPageDescription {
    /// The empty panel in place of the list: the history has no entries, whatever the search.
    bool isEmptyPanel = false;
    /// The empty panel's "First scan: ..." line; empty without a recorded scan.
    std::string firstScanLine{};

    std::vector<HistoryRow> rows{};
    /// The notice of a search that matches no entry; empty otherwise.
    std::string noResultsTitle{};
    /// Shown below the rows when there is no search.
    std::optional<HistoryFirstScanRow> firstScan{};

    friend bool operator==(const HistoryPageDescription&, const HistoryPageDescription&) = default;
};

/// The time column: "Today, 3:05 PM", "Yesterday, 3:05 PM" or "Mar 5, 3:05 PM" (no year).
std::string historyTime(Timestamp date, Calendar::Time now, const Calendar& calendar);
/// A path's file name without a ".disabled" suffix (any case) and then without its extension.
std::string historyFileName(std::string_view path);
/// What was acted on and what was done to it; an undo names the batch it undid.
std::string historyTitle(const HistoryEntry& entry, const std::vector<HistoryEntry>& history);

HistoryPageDescription describeHistoryPage(const HistoryInputs& inputs, const SearchQuery& query,
                                           Calendar::Time now, const Calendar& calendar);

} // namespace td
