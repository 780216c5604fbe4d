#include "TDApp/Environment/UserDefaultsSettings.hpp"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

namespace td {
namespace {

/// The settings file, found anew at every call: Qt's user scope settles on a configuration folder
/// at its first use in a process and keeps it, whatever $XDG_CONFIG_HOME says later.
QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tandrel/Tandrel.conf");
}

} // namespace

std::optional<std::string> UserDefaultsSettings::string(const std::string& key) const {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromStdString(key));
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void UserDefaultsSettings::set(const std::optional<std::string>& value, const std::string& key) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    if (value) {
        settings.setValue(QString::fromStdString(key), QString::fromStdString(*value));
    } else {
        settings.remove(QString::fromStdString(key));
    }
    settings.sync();
}

} // namespace td
