/*
 * Exports the object's slots at the file manager's D-Bus path, so that incoming ShowItems calls
 * append to shown and replace startupId.
 */
#include "TandrelTests/Desktop/FakeFileManager.hpp"

namespace td::testing {

void FakeFileManager::serve(QDBusConnection connection) {
    connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                              QDBusConnection::ExportAllSlots);
}

void FakeFileManager::ShowItems(const QStringList& uris, const QString& startup) {
    shown.push_back(uris);
    startupId = startup;
}

} // namespace td::testing
