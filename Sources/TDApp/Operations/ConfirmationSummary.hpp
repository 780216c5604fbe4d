#pragma once
// Everything the confirmation sheet shows about a planned operation: counts, one destination
// folder per plug-in format, the total size, the file names, the running DAWs, the moves that
// need the privileged helper and the files skipped or kept out by a format filter.

#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Operations/OperationPlan.hpp"
#include "TDCore/Records/CanonicalText.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace td {

/// One destination row: the plug-in moves of one format and the folder they go to.
struct DestinationLine {
    PluginFormat format = PluginFormat::au;
    int count = 0;
    std::string folder;

    friend bool operator==(const DestinationLine&, const DestinationLine&) = default;
};

struct ConfirmationSummary {
    /// What the caller knows about the machine when the summary is built. The predicates are
    /// asked only while the summary is built.
    struct Facts {
        /// Measured sizes in bytes of files and folders, by path.
        TextMap<std::int64_t> sizes;
        std::vector<std::string> runningBundleIDs;
        /// Whether moves the system refuses can go to the privileged helper.
        bool helperEnabled = false;
        /// Whether the application may write into a folder.
        std::function<bool(const FileURL&)> isWritable;
        /// Whether the application may move a file by itself.
        std::function<bool(const FileURL&)> isMovableLocally;
        std::optional<PluginFormat> filter;
        std::vector<FileURL> hiddenByFilter;
        /// The user's home folder, shown as "~".
        FileURL home;
        /// The order of file names.
        text::LocalizedStandardOrder order;
    };

    ConfirmationSummary(const OperationPlan& plan, const Facts& facts);

    /// The folder shown for a set of destinations (never empty): their deepest common folder,
    /// cut after the first Unused folder on it, with the home folder written as "~".
    static std::string folder(const std::vector<FileURL>& destinations, const FileURL& home);

    OperationKind kind;
    BatchOrigin origin;
    int pluginFileCount = 0;
    int dataFileCount = 0;
    std::vector<DestinationLine> destinations;
    /// None when the size of some move is not known; 0 for a plan without moves.
    std::optional<std::int64_t> totalBytes;
    /// The names of the plug-ins that move, sorted as the file manager sorts them.
    std::vector<std::string> fileNames;
    std::vector<std::string> runningDAWs;
    int needsHelperCount = 0;
    int skippedCount = 0;
    std::optional<PluginFormat> filter;
    int hiddenByFilterCount = 0;
};

} // namespace td
