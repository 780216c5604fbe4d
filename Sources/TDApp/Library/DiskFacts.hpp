#pragma once
// What the pages show that must be read from the disk: whether the folders above the plug-in
// folders are writable, which vendors' manager applications are installed, and the pending
// installer confirmation with the free space of the downloads folder's volume. Follows the library
// and updates models on the main thread, reads the disk on the thread pool whenever what a fact
// depends on changes, and keeps the last results, so that reading a fact never touches the disk.

#include "TDApp/Library/LibraryModel.hpp"
#include "TDApp/Updates/InstallerConfirmation.hpp"
#include "TDPlatform/FileURL.hpp"

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

namespace td {

class DiskFacts : public QObject {
    Q_OBJECT

public:
    /// A folder and whether the current user may write there.
    struct FolderAccess {
        FileURL folder;
        bool writable = true;

        friend bool operator==(const FolderAccess&, const FolderAccess&) = default;
    };
    /// A vendor's manager application: its name and the installed bundle.
    struct InstalledManager {
        std::string name;
        FileURL app;

        friend bool operator==(const InstalledManager&, const InstalledManager&) = default;
    };
    using Folders = std::vector<FolderAccess>;
    using Managers = std::map<std::string, InstalledManager>;
    using OptionalConfirmation = std::optional<InstallerConfirmation>;
    /// Whether the current user may write at a folder; blocking, safe on any thread.
    using WritableTest = std::function<bool(const FileURL&)>;

    Q_PROPERTY(Folders rootParents READ rootParents NOTIFY rootParentsChanged)
    Q_PROPERTY(Managers installedManagers READ installedManagers NOTIFY installedManagersChanged)
    Q_PROPERTY(OptionalConfirmation confirmation READ confirmation NOTIFY confirmationChanged)

    /// Starts reading every fact for the models' present state. Lives no longer than `model`.
    explicit DiskFacts(const LibraryModel& model, WritableTest isWritable = LibraryModel::isWritable,
                       QObject* parent = nullptr);

    /// The parent folder of each plug-in root, in the order of the roots; empty until first read.
    const Folders& rootParents() const noexcept { return rootParents_; }
    /// Whether the parent folder of some plug-in root is not writable.
    bool someRootParentIsReadOnly() const noexcept;
    /// By vendor key: the vendors of the inventory and of the update report's rows whose manager
    /// application (the version list's, else the built-in directory's) is installed.
    const Managers& installedManagers() const noexcept { return installedManagers_; }
    std::optional<InstalledManager> installedManager(const std::string& vendorKey) const;
    /// The confirmation of the updates model's pending requests with the free space last read;
    /// none while no requests are pending and while the space for new ones is being read.
    const OptionalConfirmation& confirmation() const noexcept { return confirmation_; }

    /// Reads every fact again; resumes once the results are published.
    QCoro::Task<> refresh();

signals:
    void rootParentsChanged();
    void installedManagersChanged();
    void confirmationChanged();

private:
    /// A manager application that is looked for: by whom, its name and its bundle identifier.
    struct WantedManager {
        std::string vendorKey;
        std::string name;
        std::string bundleID;
    };

    QCoro::Task<> readRootParents();
    QCoro::Task<> readManagers();
    QCoro::Task<> readConfirmation();
    /// The manager of each vendor of the inventory and of the report, where one is known.
    std::vector<WantedManager> wantedManagers() const;

    void setRootParents(Folders folders);
    void setInstalledManagers(Managers managers);
    void setConfirmation(OptionalConfirmation confirmation);

    const LibraryModel& model_;
    const WritableTest isWritable_;
    Folders rootParents_;
    Managers installedManagers_;
    OptionalConfirmation confirmation_;
    /// The number of the newest started read of each fact; an older read's result is dropped.
    std::uint64_t newestRootsRead_ = 0;
    std::uint64_t newestManagersRead_ = 0;
    std::uint64_t newestConfirmationRead_ = 0;
};

} // namespace td
