#pragma once
// Small builders the updates page's widgets share: labels in a theme colour at a logical pixel
// size, buttons in the small control size, and horizontal and vertical boxes without margins.

#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <QFont>
#include <QString>
#include <string>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace td::updateswidgets {

/// The widget's font at `pixels` logical pixels (fractions allowed) and `weight`.
QFont fontOf(const QWidget& widget, double pixels, QFont::Weight weight = QFont::Normal);
/// The system's monospaced font at `pixels` logical pixels.
QFont monospacedFont(const QWidget& widget, double pixels);

/// A plain-text label drawn in `color` of the parent's appearance.
QLabel* label(const std::string& text, ThemeColor color, QWidget* parent, double pixels = 13,
              QFont::Weight weight = QFont::Normal);
/// As `label`, wrapping onto as many lines as it needs.
QLabel* wrappingLabel(const std::string& text, ThemeColor color, QWidget* parent, double pixels = 13,
                      QFont::Weight weight = QFont::Normal);
/// Draws `widget`'s text in `color` of its parent's appearance.
void tint(QWidget& widget, ThemeColor color, const QWidget& reference);

/// A push button; small ones use an 11-px font and a compact height.
QPushButton* button(const std::string& text, QWidget* parent, bool small = false, bool prominent = false);

QHBoxLayout* row(QWidget* owner, int spacing);
QVBoxLayout* column(QWidget* owner, int spacing);

} // namespace td::updateswidgets
