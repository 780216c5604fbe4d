#pragma once
// Stands in for the desktop's file manager on a test's own bus: records what it was asked to show.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace td::testing {

class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    /// The file URLs of every ShowItems call, in order.
    std::vector<QStringList> shown;
    QString startupId;

    /// Answers at the file manager's object path on `connection`.
    void serve(QDBusConnection connection);

public slots:
    void ShowItems(const QStringList& uris, const QString& startup);
};

} // namespace td::testing
