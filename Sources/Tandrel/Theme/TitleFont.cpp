/*
 * Registers a font file with Qt's font database and builds title fonts from the family it yields,
 * or from the system's general font without one.
 */
#include "Tandrel/Theme/TitleFont.hpp"

#include <QFontDatabase>
#include <QStringList>

namespace td {

std::optional<QString> registeredFontFamily(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        return std::nullopt;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        return std::nullopt;
    }
    return families.first();
}

const std::optional<QString>& titleFontFamily() {
    // Initialized on the first call and not at program start, because the font database needs the
    // application object to exist.
    static const std::optional<QString> family = registeredFontFamily(QString::fromLatin1(titleFontResource));
    return family;
}

QFont titleFont(const std::optional<QString>& family, int pixelSize) {
    QFont font = family ? QFont(*family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Black);
    // The embedded face is already expanded, so a stretch is asked of the system face only.
    if (!family) {
        font.setStretch(QFont::Expanded);
    }
    return font;
}

QFont titleFont(int pixelSize) {
    return titleFont(titleFontFamily(), pixelSize);
}

} // namespace td
