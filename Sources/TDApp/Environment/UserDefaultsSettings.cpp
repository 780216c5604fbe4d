#include "TDApp/Environment/UserDefaultsSettings.hpp"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace td {
namespace {

constexpr const char* organization = "Tandrel";
constexpr const char* application = "Tandrel";

} // namespace

std::optional<std::string> UserDefaultsSettings::string(const std::string& key) const {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    const QVariant value = settings.value(QString::fromStdString(key));
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void UserDefaultsSettings::set(const std::optional<std::string>& value, const std::string& key) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    if (value) {
        settings.setValue(QString::fromStdString(key), QString::fromStdString(*value));
    } else {
        settings.remove(QString::fromStdString(key));
    }
    settings.sync();
}

} // namespace td
