/*
 * Condenses a plan and the caller's facts into the values of the confirmation sheet. The
 * constructor splits the moves into plug-ins and data: destination rows and file names come from
 * the plug-in moves alone, while the total size and the helper count cover every move. The folder
 * of each row is worked out by comparing path components across the destinations of one format.
 */
#include "TDApp/Operations/ConfirmationSummary.hpp"

#include "TDApp/Operations/RunningDAWs.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"

#include <algorithm>

namespace td {
namespace {

int countOf(std::size_t size) {
    return static_cast<int>(size);
}

std::vector<DestinationLine> destinationLines(const std::vector<const PlannedMove*>& pluginMoves,
                                              const FileURL& home) {
    std::vector<DestinationLine> lines;
    // Going through the formats on the outside gives the rows a fixed order whatever the order of
    // the moves. Formats without moves are skipped, which also keeps an empty list away from
    // folder().
    for (const PluginFormat format : allCases<PluginFormat>()) {
        std::vector<FileURL> destinations;
        for (const PlannedMove* move : pluginMoves) {
            if (move->format == format) {
                destinations.push_back(move->destination);
            }
        }
        if (!destinations.empty()) {
            lines.push_back(DestinationLine{format, countOf(destinations.size()),
                                            ConfirmationSummary::folder(destinations, home)});
        }
    }
    return lines;
}

std::optional<std::int64_t> sumOfSizes(const std::vector<PlannedMove>& moves,
                                       const TextMap<std::int64_t>& sizes) {
    std::int64_t total = 0;
    for (const auto& move : moves) {
        const auto found = sizes.find(move.source.path());
        if (found == sizes.end()) {
            // One unknown size voids the whole sum, since a partial total would look like a
            // complete one.
            return std::nullopt;
        }
        total += found->second;
    }
    return total;
}

// Counts the moves that would need the helper while it is off; when it is on, the result is 0 and
// no predicate is asked.
int countNeedingHelper(const std::vector<PlannedMove>& moves, const ConfirmationSummary::Facts& facts) {
    if (facts.helperEnabled) {
        return 0;
    }
    // Moving a file changes both the folder it leaves and the folder it enters, so both must be
    // writable. The file itself is asked about only if they are.
    const auto byItself = [&](const PlannedMove& move) {
        return facts.isWritable(move.source.parent()) && facts.isWritable(move.destination.parent()) &&
               facts.isMovableLocally(move.source);
    };
    return countOf(static_cast<std::size_t>(
        std::count_if(moves.begin(), moves.end(), [&](const PlannedMove& move) { return !byItself(move); })));
}

std::string abbreviatingHome(const std::string& path, const FileURL& home) {
    const std::string& homePath = home.path();
    // An empty home would be a prefix of every path and turn "/Library" into "~/Library".
    if (homePath == "/" || homePath.empty()) {
        return path;
    }
    if (path == homePath) {
        return "~";
    }
    // The slash test stops at whole components: with the home "/Users/me", "/Users/me/Music"
    // becomes "~/Music" but "/Users/men" stays as it is. The index is in range because an equal
    // path has already returned.
    if (path.starts_with(homePath) && path[homePath.size()] == '/') {
        std::string abbreviated = "~";
        abbreviated.append(path, homePath.size());
        return abbreviated;
    }
    return path;
}

} // namespace

ConfirmationSummary::ConfirmationSummary(const OperationPlan& plan, const Facts& facts)
    : kind(plan.kind), origin(plan.origin) {
    // These point into the plan's moves, which stay unchanged while the constructor runs.
    std::vector<const PlannedMove*> pluginMoves;
    for (const auto& move : plan.moves) {
        if (!move.isData) {
            pluginMoves.push_back(&move);
        }
    }
    pluginFileCount = countOf(pluginMoves.size());
    dataFileCount = countOf(plan.moves.size() - pluginMoves.size());
    destinations = destinationLines(pluginMoves, facts.home);
    totalBytes = sumOfSizes(plan.moves, facts.sizes);
    for (const PlannedMove* move : pluginMoves) {
        fileNames.push_back(move->source.lastPathComponent());
    }
    std::sort(fileNames.begin(), fileNames.end(), facts.order);
    runningDAWs = RunningDAWs::names(facts.runningBundleIDs);
    needsHelperCount = countNeedingHelper(plan.moves, facts);
    skippedCount = countOf(plan.skipped.size());
    filter = facts.filter;
    hiddenByFilterCount = countOf(facts.hiddenByFilter.size());
}

std::string ConfirmationSummary::folder(const std::vector<FileURL>& destinations, const FileURL& home) {
    std::vector<std::string> common;
    // A flag is needed because an empty common list can also mean that the folders share nothing.
    bool first = true;
    for (const auto& destination : destinations) {
        const auto components = PluginRoot::lexicalComponents(destination.parent());
        if (first) {
            common = components;
            first = false;
            continue;
        }
        // Passing both ends lets the paths differ in length. The common part can only shrink: a,
        // b, c against a, b, d leaves a, b.
        const auto mismatch =
            std::mismatch(common.begin(), common.end(), components.begin(), components.end());
        common.erase(mismatch.first, common.end());
    }
    const auto unused = std::find_if(common.begin(), common.end(),
                                     [](const std::string& part) { return part.ends_with(" (Unused)"); });
    if (unused != common.end()) {
        // Keeps the Unused folder itself and drops what lies below, so a lone destination in "VST3
        // (Unused)/Sub" is shown as "VST3 (Unused)".
        common.erase(unused + 1, common.end());
    }
    FileURL folder;
    // The first component is left out and the others are appended to a default FileURL, which is
    // shown by itself when nothing else is shared.
    for (std::size_t i = 1; i < common.size(); ++i) {
        folder = folder.appending(common[i]);
    }
    return abbreviatingHome(folder.path(), home);
}

} // namespace td
