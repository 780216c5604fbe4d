#pragma once
// The display font of page and group titles: the embedded expanded black face, registered with
// the application's font database once per process, or, when it can't be loaded, the system face
// at black weight and expanded stretch.

#include <QFont>
#include <QString>
#include <optional>

namespace td {

/// Where the embedded face lies among the application's Qt resources.
inline constexpr auto titleFontResource = ":/Fonts/ArchivoExpanded-Black.ttf";

/// The font of a title at `pixelSize`, derived from the embedded face.
QFont titleFont(int pixelSize);

/// The family of the embedded face, or none when its resource or its font could not be loaded.
/// The first call registers the face; whatever the outcome, no later call tries again.
const std::optional<QString>& titleFontFamily();

/// The title font of `family` at `pixelSize`; without a family the system face of black weight and
/// expanded stretch.
QFont titleFont(const std::optional<QString>& family, int pixelSize);

/// Registers the fonts of the file at `path` (a file or a resource) with the application's font
/// database and returns the first of their families; none when nothing could be registered.
std::optional<QString> registeredFontFamily(const QString& path);

} // namespace td
