#pragma once
// The appearance as the platform decides it, and the theme colours as Qt colours. Qt 6.4 has no
// colour-scheme setting: the appearance is dark exactly when the palette's window colour is dark,
// so a test (or the snapshot harness) picks either by giving the application `paletteFor(...)`.

#include "Tandrel/Theme/ThemeColor.hpp"

#include <QColor>
#include <QPalette>

class QWidget;

namespace td {

/// Dark when the palette's window colour is dark (lightness below one half), else light.
Appearance appearanceOf(const QPalette& palette);
/// The appearance of the application's palette.
Appearance currentAppearance();

QColor qColor(ColorValue value);
/// The colour for the appearance of `widget`'s palette.
QColor themeColor(ThemeColor color, const QWidget& widget);
QColor themeColor(ThemeColor color, Appearance appearance);

/// A palette of the appearance with the theme's ink and background, for forcing either one.
QPalette paletteFor(Appearance appearance);

} // namespace td
