#pragma once
// The icon that stands for a system symbol named in a description ("xmark", "internaldrive", ...):
// the desktop theme's icon when the theme has one, else the style's standard icon.

#include <QIcon>
#include <string_view>

class QStyle;

namespace td {

/// A null icon for a symbol without a counterpart.
QIcon symbolIcon(std::string_view symbol, const QStyle& style);

} // namespace td
