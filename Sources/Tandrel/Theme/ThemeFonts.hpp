#pragma once
// The system fonts the windows write notes, paths and diagnostic output in, at logical pixel sizes.

#include <QFont>

class QWidget;

namespace td {

/// Notes are written at 12 pixels.
inline constexpr int notePixels = 12;

/// `font` at `pixels` logical pixels.
QFont fontOfPixels(QFont font, int pixels);
/// The system's monospaced font at 11.5 logical pixels, for paths and diagnostic output. Pixel
/// sizes are whole numbers, so the size is given in points for `widget`'s logical resolution.
QFont monospacedFont(const QWidget& widget);

} // namespace td
