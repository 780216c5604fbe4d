#include "Tandrel/Shell/DemoScenarios.hpp"

#include "TDApp/Demo/DemoFeed.hpp"
#include "TDApp/Environment/OffMainThread.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDApp/Operations/FileSelection.hpp"
#include "TDPlatform/AtomicFile.hpp"
#include "TDPlatform/Formatting.hpp"

#include <exception>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace td::LaunchOptions {
namespace {

using Clock = Exporter::Clock;

/// What the conflict scenario looks for, and the item it puts in the way.
constexpr std::string_view conflictStem = "Pro-Q 3";
constexpr std::string_view obstacleName = "FabFilter Pro-Q 4.component";

std::optional<FileURL> firstWithStem(const std::vector<BundleRecord>& bundles, std::string_view part) {
    for (const auto& bundle : bundles) {
        if (bundle.fileStem.find(part) != std::string::npos) {
            return bundle.url;
        }
    }
    return std::nullopt;
}

/// Copies a file or folder; nothing when anything, a link included, is at `to` already or the
/// copy fails.
void copyItem(const FileURL& from, const FileURL& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(fs::symlink_status(to.path(), error))) {
        return;
    }
    fs::copy(from.path(), to.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
}

/// Writes a demo version list for the current inventory (a failure is dropped) and rebuilds the
/// update report from it.
QCoro::Task<> seedUpdates(LibraryModel& model, Date now) {
    const auto inventory = model.inventory();
    auto seeding = offMainThread(&model, [environment = model.environment(), inventory, now] {
        try {
            UpdatesDemo::seed(environment, *inventory, now);
        } catch (const std::exception&) {
            // The report is rebuilt from whatever list there is.
        }
    });
    co_await seeding;
    co_await model.updates().refresh(inventory);
}

/// The installers of the report's available products, then of its available applications, in
/// report order.
std::vector<DownloadRequest> requestList(const UpdatesModel& updates) {
    std::vector<std::string> ids;
    if (const auto& report = updates.report()) {
        for (const auto& row : report->available()) {
            ids.push_back(row.productID);
        }
        for (const auto& app : report->availableApps()) {
            ids.push_back(app.productID());
        }
    }
    std::vector<DownloadRequest> requests;
    for (const auto& id : ids) {
        if (auto request = updates.downloadRequest(id)) {
            requests.push_back(std::move(*request));
        }
    }
    return requests;
}

/// Moves a bundle to Unused, puts another item where it was, and turns it back on, so that the
/// move back meets an occupied name.
QCoro::Task<> conflict(LibraryModel& model) {
    const auto bundle = firstWithStem(model.inventory()->scan().plugins, conflictStem);
    if (!bundle) {
        co_return;
    }
    model.prepare(OperationKind::moveToUnused, std::vector<FileURL>{*bundle}, BatchOrigin::selection());
    co_await model.confirmPending();

    if (const auto& roots = model.environment().roots; !roots.empty()) {
        auto copying = offMainThread(
            &model, [from = roots.front().url.appending(obstacleName), to = *bundle] { copyItem(from, to); });
        co_await copying;
    }
    co_await model.rescan();

    if (!model.inventory()) {
        co_return;
    }
    if (const auto unused = firstWithStem(model.inventory()->scan().unused, conflictStem)) {
        model.prepare(OperationKind::turnBackOn, std::vector<FileURL>{*unused}, BatchOrigin::selection());
        co_await model.confirmPending();
    }
}

QCoro::Task<> moveAllVST3(LibraryModel& model) {
    const auto files = FileSelection::filesOfFormat(PluginFormat::vst3, BundleStateSet{BundleState::active},
                                                    *model.inventory());
    model.prepare(OperationKind::moveToUnused, files, BatchOrigin::storageFormat(PluginFormat::vst3));
    co_await model.confirmPending();
}

/// Writes the CSV list and the checklist beside the sandbox's "home" and "system" (the folder
/// two levels above the Trash); failures are dropped.
QCoro::Task<> exportFiles(LibraryModel& model, Date now) {
    const FileURL folder = model.environment().trash.parent().parent();
    std::vector<std::pair<std::string, std::string>> files;
    if (auto csv = Exporter::inventoryCSV(model)) {
        files.emplace_back(folder.appending("Plugins.csv").path(), std::move(*csv));
    }
    if (auto markdown = Exporter::checklist(model, now, formatting::currentLocale())) {
        files.emplace_back(folder.appending("New Mac checklist.md").path(), std::move(*markdown));
    }
    auto writing = offMainThread(&model, [files = std::move(files)] {
        for (const auto& [path, text] : files) {
            [[maybe_unused]] const auto error = writeFileAtomically(path, text);
        }
    });
    co_await writing;
}

/// The scenarios that need the first scan's inventory.
QCoro::Task<> performWithInventory(LibraryModel& model, const std::string& scenario, Date now) {
    if (scenario == "conflict") {
        co_await conflict(model);
    } else if (scenario == "run-all-vst3") {
        co_await moveAllVST3(model);
    } else if (scenario == "updates") {
        co_await seedUpdates(model, now);
    } else if (scenario == "trash-plugin" || scenario == "trash-brand") {
        co_await seedUpdates(model, now);
        const auto& report = model.updates().report();
        const auto available = report ? report->available() : std::vector<ProductUpdate>{};
        if (available.empty()) {
            co_return;
        }
        if (scenario == "trash-plugin") {
            model.prepareTrash(available.front().productID);
        } else {
            model.prepareTrashBrand(available.front().vendorKey);
        }
    } else if (scenario == "installers") {
        co_await seedUpdates(model, now);
        model.updates().startDownloads(requestList(model.updates()));
    } else if (scenario == "installers-confirm") {
        co_await seedUpdates(model, now);
        model.updates().askToDownload(requestList(model.updates()));
    }
}

} // namespace

QCoro::Task<> perform(LibraryModel& model, std::optional<std::string> scenario, Clock now) {
    if (!model.isSandbox() || !scenario) {
        co_return;
    }
    if (*scenario == "confirm-intel") {
        model.prepareFixAll(IssueKind::intelOnly);
    } else if (*scenario == "run-intel") {
        model.prepareFixAll(IssueKind::intelOnly);
        co_await model.confirmPending();
    } else if (*scenario == "export") {
        co_await exportFiles(model, now());
    } else if (model.inventory()) {
        co_await performWithInventory(model, *scenario, now());
    }
}

} // namespace td::LaunchOptions
