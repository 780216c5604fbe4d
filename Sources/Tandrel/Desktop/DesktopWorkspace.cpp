/*
 * Hands links to the system's URL opener and file reveals to the file manager over D-Bus. A reveal
 * sends one asynchronous call and returns; its outcome arrives later on the event loop, where an
 * error leads to the folder of the first file being opened instead. Opening an application takes
 * the same path with a single file.
 */
#include "Tandrel/Desktop/DesktopWorkspace.hpp"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace td {
namespace {

QStringList urlTexts(const std::vector<FileURL>& files) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(files.size()));
    for (const FileURL& file : files) {
        texts.append(QString::fromStdString(file.urlText()));
    }
    return texts;
}

/// Opens the folder that holds `file`: the one file URL this program ever hands to the system,
/// and only when it names a folder.
void openEnclosingFolder(const FileURL& file) {
    // This bypasses isOpenable, which refuses file addresses, so the folder check here is the only
    // guard.
    const QString folder = QString::fromStdString(file.parent().path());
    if (QFileInfo(folder).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
}

} // namespace

DesktopWorkspace::DesktopWorkspace(std::shared_ptr<const AppLocator> locator)
    : locator_(std::move(locator)) {}

DesktopWorkspace::DesktopWorkspace(std::shared_ptr<const AppLocator> locator, QDBusConnection bus)
    : locator_(std::move(locator)), bus_(std::move(bus)) {}

// Connects on first use and keeps the connection; a bus given to the constructor is used as it is.
QDBusConnection& DesktopWorkspace::bus() {
    if (!bus_) {
        bus_ = QDBusConnection::sessionBus();
    }
    return *bus_;
}

bool DesktopWorkspace::open(const QUrl& url, LinkScope scope) {
    return isOpenable(url, scope) && QDesktopServices::openUrl(url);
}

void DesktopWorkspace::reveal(const std::vector<FileURL>& files) {
    if (files.empty()) {
        return;
    }
    // A copy, because the answer may arrive after the caller's list is gone.
    const FileURL first = files.front();
    if (!bus().isConnected()) {
        openEnclosingFolder(first);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the file addresses and a startup identifier, which is left empty.
    call << urlTexts(files) << QString();
    // The answer is awaited on the event loop, so a slow file manager never stalls the window.
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, fileManagerTimeoutMilliseconds),
                                                QCoreApplication::instance());
    // The handler captures the file but not the workspace, so it can still run after the workspace
    // is destroyed.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [first](QDBusPendingCallWatcher* done) {
        if (done->isError()) {
            openEnclosingFolder(first);
        }
        // The watcher is emitting this signal, so its deletion waits for the event loop.
        done->deleteLater();
    });
}

std::optional<FileURL> DesktopWorkspace::applicationURL(const std::string& bundleID) const {
    std::vector<FileURL> urls = locator_->urls(bundleID);
    if (urls.empty()) {
        return std::nullopt;
    }
    return std::move(urls.front());
}

void DesktopWorkspace::openApplication(const FileURL& url) {
    reveal({url});
}

} // namespace td
