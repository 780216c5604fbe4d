#include "TDApp/Environment/Trash.hpp"

#include "TDCore/Moving/UniqueName.hpp"
#include "TDPlatform/PathStatus.hpp"
#include "TDPlatform/Rename.hpp"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <filesystem>

namespace td::Trash {
namespace {

/// Makes sure the home Trash exists ($XDG_DATA_HOME/Trash with "files" and "info", private to the
/// user); false when it cannot be made. Without it Qt's trash operation would put the item in a
/// "files" folder of the current folder, and its record in an "info" folder there, and still
/// report success.
bool prepareHomeTrash() {
    const std::filesystem::path trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/Trash";
    std::error_code error;
    bool made = true;
    for (const char* part : {"files", "info"}) {
        std::filesystem::create_directories(trash / part, error);
        made = made && std::filesystem::is_directory(trash / part, error);
    }
    std::filesystem::permissions(trash, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return made;
}

} // namespace

void moveToSystemTrash(const FileURL& item) {
    if (!prepareHomeTrash()) {
        // Qt's trash operation falls back to this Trash whenever the item's volume has none.
        throw std::filesystem::filesystem_error("no Trash folder could be made", item.path(),
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    }
    QFile file(QString::fromStdString(item.path()));
    if (!file.moveToTrash()) {
        throw std::filesystem::filesystem_error("cannot move to the Trash: " +
                                                    file.errorString().toStdString(),
                                                item.path(), std::make_error_code(std::errc::io_error));
    }
    // The item now lies where Qt put it; anything but an absolute place in a Trash is put back.
    const QString placed = file.fileName();
    if (QDir::isRelativePath(placed)) {
        (void)renameExclusive(placed.toStdString(), item.path());
        throw std::filesystem::filesystem_error("no Trash folder could be found", item.path(),
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    }
}

void moveIntoFolder(const FileURL& item, const FileURL& trash) {
    // A name counts as taken when anything stands there, a dangling link included.
    const FileURL destination =
        UniqueName::available(trash.appending(item.lastPathComponent()),
                              [](const FileURL& url) { return !linkStatus(url.path()); });
    if (const auto error = renameExclusive(item.path(), destination.path())) {
        throw std::filesystem::filesystem_error("cannot move to the Trash", item.path(), destination.path(),
                                                error);
    }
}

} // namespace td::Trash
