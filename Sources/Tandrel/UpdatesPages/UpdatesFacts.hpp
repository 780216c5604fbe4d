#pragma once
// Everything the updates page shows, read from the library and updates models and the disk facts
// in one go: the report, the brand names of the inventory, the state of the version-list download,
// the sharing question, the installers with their selection and downloads, the installed manager
// applications, and the time and calendar the texts are written with. A plain value, so that the
// page's description is a pure function of it and tests build it by hand.

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDApp/Installers/DownloadState.hpp"
#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Updates/SubmissionItem.hpp"
#include "TDApp/Updates/SubmissionOutcome.hpp"
#include "TDApp/Updates/UpdateReport.hpp"
#include "TDPlatform/Calendar.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace td {

class LibraryModel;

struct UpdatesFacts {
    std::optional<UpdateReport> report;
    /// Whether the first scan has finished.
    bool hasInventory = false;
    /// By brand identifier: the name of the inventory's first brand of that identifier.
    std::map<std::string, std::string> brandNames;
    bool isDownloading = false;
    /// Whether the last download of the version list failed.
    bool hasProblem = false;
    std::optional<bool> shareUnknownPlugins;
    std::vector<SubmissionItem> pendingSubmissions;
    std::optional<SubmissionOutcome> lastSubmission;
    std::set<std::string> selection;
    std::set<std::string> collapsedBrands;
    DownloadStates downloads;
    /// The installers offered, by request identifier.
    std::map<std::string, DownloadRequest> installerRequests;
    /// By vendor key: the vendor's manager application where it is installed.
    DiskFacts::Managers installedManagers;
    Calendar::Time now;
    Calendar calendar{"GMT"};

    /// The models' present state, written with `now` and `calendar`.
    static UpdatesFacts read(const LibraryModel& model, const DiskFacts& disk, Calendar::Time now,
                             Calendar calendar);

    bool offersInstaller(const std::string& id) const { return installerRequests.contains(id); }
    bool offersAnyInstaller() const { return !installerRequests.empty(); }
    /// Whether rows keep a select column: some installer is offered or some download exists.
    bool hasSelectColumn() const { return offersAnyInstaller() || !downloads.empty(); }
    std::optional<DownloadRequest> downloadRequest(const std::string& id) const;
    const DownloadState* download(const std::string& id) const;
    const VendorUpdateStatus* vendor(const std::string& vendorKey) const;
    std::optional<DiskFacts::InstalledManager> installedManager(const std::string& vendorKey) const;
};

} // namespace td
