#include "Tandrel/UpdatesPages/UpdatesFacts.hpp"

#include "TDApp/Library/LibraryModel.hpp"

namespace td {

UpdatesFacts UpdatesFacts::read(const LibraryModel& model, const DiskFacts& disk, Calendar::Time now,
                                Calendar calendar) {
    const UpdatesModel& updates = model.updates();
    UpdatesFacts facts;
    facts.report = updates.report();
    if (const auto& inventory = model.inventory()) {
        facts.hasInventory = true;
        for (const Brand& brand : inventory->catalog().brands) {
            facts.brandNames.emplace(brand.id, brand.name);
        }
    }
    facts.isDownloading = updates.isDownloading();
    facts.hasProblem = updates.problem().has_value();
    facts.shareUnknownPlugins = updates.shareUnknownPlugins();
    facts.pendingSubmissions = updates.pendingSubmissions();
    facts.lastSubmission = updates.lastSubmission();
    facts.selection = updates.selection();
    facts.collapsedBrands = updates.collapsedBrands();
    facts.downloads = updates.downloads();
    facts.installerRequests = updates.installerRequests();
    facts.installedManagers = disk.installedManagers();
    facts.now = now;
    facts.calendar = std::move(calendar);
    return facts;
}

std::optional<DownloadRequest> UpdatesFacts::downloadRequest(const std::string& id) const {
    const auto found = installerRequests.find(id);
    return found == installerRequests.end() ? std::nullopt : std::optional(found->second);
}

const DownloadState* UpdatesFacts::download(const std::string& id) const {
    const auto found = downloads.find(id);
    return found == downloads.end() ? nullptr : &found->second;
}

const VendorUpdateStatus* UpdatesFacts::vendor(const std::string& vendorKey) const {
    if (!report) {
        return nullptr;
    }
    const auto found = report->vendors.find(vendorKey);
    return found == report->vendors.end() ? nullptr : &found->second;
}

std::optional<DiskFacts::InstalledManager>
UpdatesFacts::installedManager(const std::string& vendorKey) const {
    const auto found = installedManagers.find(vendorKey);
    return found == installedManagers.end() ? std::nullopt : std::optional(found->second);
}

} // namespace td
