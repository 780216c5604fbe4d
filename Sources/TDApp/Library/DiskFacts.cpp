/*
 * Reads three facts away from the main thread: whether the parent folders of the library roots are
 * writable, where the vendors' manager applications are, and what to show for installer requests
 * awaiting confirmation. Changes in the models start the reads, and each read works on values
 * copied beforehand. A result is stored only if no newer read of its kind has begun, and a signal
 * goes out only when the stored value really changes.
 */
#include "TDApp/Library/DiskFacts.hpp"

#include "TDApp/Environment/OffMainThread.hpp"
#include "TDCore/Catalog/VendorDirectory.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace td {
namespace {

/// The vendor keys of the inventory's brands and of the report's rows, each once.
std::set<std::string> vendorsOf(const LibraryModel::InventoryPointer& inventory,
                                const UpdatesModel::OptionalReport& report) {
    std::set<std::string> vendors;
    if (inventory) {
        for (const auto& brand : inventory->catalog().brands) {
            vendors.insert(brand.id);
        }
    }
    if (report) {
        for (const auto& product : report->products) {
            vendors.insert(product.vendorKey);
        }
        for (const auto& app : report->apps) {
            vendors.insert(app.vendorKey);
        }
    }
    return vendors;
}

} // namespace

DiskFacts::DiskFacts(const LibraryModel& model, WritableTest isWritable, QObject* parent)
    : QObject(parent), model_(model), isWritable_(std::move(isWritable)) {
    connect(&model_, &LibraryModel::inventoryChanged, this, [this] {
        readRootParents();
        readManagers();
    });
    connect(&model_.updates(), &UpdatesModel::reportChanged, this, [this] { readManagers(); });
    connect(&model_.updates(), &UpdatesModel::pendingConfirmationChanged, this,
            [this] { readConfirmation(); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited, so construction does not wait for the disk.
    refresh();
}

bool DiskFacts::someRootParentIsReadOnly() const noexcept {
    return std::any_of(rootParents_.begin(), rootParents_.end(),
                       [](const FolderAccess& access) { return !access.writable; });
}

std::optional<DiskFacts::InstalledManager> DiskFacts::installedManager(const std::string& vendorKey) const {
    const auto found = installedManagers_.find(vendorKey);
    return found == installedManagers_.end() ? std::nullopt : std::optional(found->second);
}

QCoro::Task<> DiskFacts::refresh() {
    // All three reads are started before the first await, so none waits for another to finish.
    auto roots = readRootParents();
    auto managers = readManagers();
    auto confirmation = readConfirmation();
    co_await roots;
    co_await managers;
    co_await confirmation;
}

QCoro::Task<> DiskFacts::readRootParents() {
    // Reads can finish out of order. If read 1 returns after read 2 has begun, its number 1 no
    // longer equals the counter's 2 and its older result is dropped.
    const auto number = ++newestRootsRead_;
    std::vector<FileURL> parents;
    for (const auto& root : model_.environment().roots) {
        parents.push_back(root.url.parent());
    }
    auto reading = offMainThread(this, [isWritable = isWritable_, parents = std::move(parents)] {
        std::map<std::string, bool> known;
        Folders folders;
        // The list keeps one entry per root, in the roots' order, but tests each distinct path
        // once: roots /a/X, /a/Y and /b/Z give three entries from two tests.
        for (const auto& folder : parents) {
            const auto [at, inserted] = known.try_emplace(folder.path(), true);
            if (inserted) {
                at->second = isWritable(folder);
            }
            folders.push_back(FolderAccess{folder, at->second});
        }
        return folders;
    });
    auto folders = co_await reading;
    if (number == newestRootsRead_) {
        setRootParents(std::move(folders));
    }
}

std::vector<DiskFacts::WantedManager> DiskFacts::wantedManagers() const {
    const auto& updates = model_.updates();
    std::vector<WantedManager> wanted;
    for (const auto& vendor : vendorsOf(model_.inventory(), updates.report())) {
        const auto status = updates.vendor(vendor);
        // A manager named by the vendor's update status wins over the built-in directory; a vendor
        // with neither is left out.
        if (status && status->manager) {
            wanted.push_back(WantedManager{vendor, status->manager->name, status->manager->bundleID});
        } else if (const auto known = VendorDirectory::manager(vendor)) {
            wanted.push_back(WantedManager{vendor, known->name, known->bundleID});
        }
    }
    return wanted;
}

QCoro::Task<> DiskFacts::readManagers() {
    const auto number = ++newestManagersRead_;
    // The capture list calls wantedManagers() before the work is handed over, so the models are
    // not read from inside the lambda.
    auto reading =
        offMainThread(this, [locator = model_.environment().appLocator, wanted = wantedManagers()] {
            Managers managers;
            if (!locator) {
                return managers;
            }
            // A bundle ID that was not found is remembered as an empty entry, so vendors sharing
            // it cause one lookup either way.
            std::map<std::string, std::optional<FileURL>> located;
            for (const auto& manager : wanted) {
                auto [at, inserted] = located.try_emplace(manager.bundleID);
                if (inserted) {
                    const auto urls = locator->urls(manager.bundleID);
                    if (!urls.empty()) {
                        at->second = urls.front();
                    }
                }
                if (at->second) {
                    managers.emplace(manager.vendorKey, InstalledManager{manager.name, *at->second});
                }
            }
            return managers;
        });
    auto managers = co_await reading;
    if (number == newestManagersRead_) {
        setInstalledManagers(std::move(managers));
    }
}

QCoro::Task<> DiskFacts::readConfirmation() {
    // Counted before the check for pending requests, so that clearing them also outdates a read
    // still under way, which would otherwise bring the old confirmation back.
    const auto number = ++newestConfirmationRead_;
    const auto& pending = model_.updates().pendingConfirmation();
    if (!pending) {
        setConfirmation(std::nullopt);
        co_return;
    }
    // Only the files are compared, hence the empty folder and missing free space. With the same
    // files the present confirmation stays until the new reading replaces it.
    if (confirmation_ &&
        confirmation_->files != InstallerConfirmation::of(*pending, {}, std::nullopt).files) {
        setConfirmation(std::nullopt); // never the files of the requests that were pending before
    }
    const auto& environment = model_.environment();
    auto reading = offMainThread(
        this, [requests = *pending, folder = environment.downloadsFolder, freeSpace = environment.freeSpace] {
            return InstallerConfirmation::of(requests, folder, freeSpace ? freeSpace(folder) : std::nullopt);
        });
    auto confirmation = co_await reading;
    if (number == newestConfirmationRead_) {
        setConfirmation(std::move(confirmation));
    }
}

void DiskFacts::setRootParents(Folders folders) {
    if (folders != rootParents_) {
        rootParents_ = std::move(folders);
        emit rootParentsChanged();
    }
}

void DiskFacts::setInstalledManagers(Managers managers) {
    if (managers != installedManagers_) {
        installedManagers_ = std::move(managers);
        emit installedManagersChanged();
    }
}

void DiskFacts::setConfirmation(OptionalConfirmation confirmation) {
    if (confirmation != confirmation_) {
        confirmation_ = std::move(confirmation);
        emit confirmationChanged();
    }
}

} // namespace td
