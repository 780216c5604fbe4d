#pragma once
// The font of paths and diagnostic output: the system's monospaced font at 11.5 logical pixels.

#include <QFont>

class QWidget;

namespace td {

inline constexpr double pathPixels = 11.5;

/// Pixel sizes are whole numbers, so the size is given in points for the widget's logical
/// resolution.
QFont pathFont(const QWidget& widget);

} // namespace td
