#pragma once
// Small pieces the library pages build their rows from: labels in a theme colour and a system
// font size, and the list row with a hairline over its top edge.

#include "Tandrel/Theme/ThemeColor.hpp"

#include <QFont>
#include <QString>
#include <optional>
#include <string>

class QLabel;
class QLayout;
class QWidget;

namespace td::pageWidgets {

/// The system font at `pixels` in `weight`.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal);

/// Gives `widget` the theme colour for its text and button text, in `reference`'s appearance.
void setTextColor(QWidget& widget, ThemeColor color, const QWidget& reference);

/// A one-line plain-text label named `name`, in `color` (the default text colour when none) and,
/// when given, `font`.
QLabel* plainLabel(const std::string& text, const QString& name, std::optional<ThemeColor> color,
                   const QWidget& reference, const std::optional<QFont>& font = std::nullopt);

/// A list row: `content` padded `vertical` above and below, with a hairline over its top edge.
QWidget* hairlineRow(const QString& name, QLayout* content, int vertical, bool strong = false);

} // namespace td::pageWidgets
