/*
 * Derives the appearance from the lightness of a palette's window colour and turns theme colours
 * into Qt colours for it. The widget overload goes from the widget's palette to an appearance,
 * then to a ColorValue and a QColor. paletteFor closes the loop: its window colour is the theme
 * background, so appearanceOf reads back the appearance the palette was built for.
 */
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QApplication>
#include <QWidget>
#include <cmath>

namespace td {

Appearance appearanceOf(const QPalette& palette) {
    // The Active group is read whatever state a widget is in, so an inactive or disabled window
    // gives the same answer.
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? Appearance::dark
                                                                                : Appearance::light;
}

Appearance currentAppearance() {
    return appearanceOf(QApplication::palette());
}

QColor qColor(ColorValue value) {
    QColor color(value.red(), value.green(), value.blue());
    color.setAlphaF(static_cast<float>(value.alpha));
    return color;
}

QColor themeColor(ThemeColor color, Appearance appearance) {
    return qColor(colorValue(color, appearance));
}

QColor themeColor(ThemeColor color, const QWidget& widget) {
    return themeColor(color, appearanceOf(widget.palette()));
}

QPalette paletteFor(Appearance appearance) {
    const QColor background = themeColor(ThemeColor::tdBg, appearance);
    const QColor ink = themeColor(ThemeColor::tdInk, appearance);
    const QColor secondary = themeColor(ThemeColor::tdInk2, appearance);
    QPalette palette(ink, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::PlaceholderText, secondary);
    // These follow the setColor calls without a group, which write every group and would otherwise
    // overwrite the disabled colours.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    palette.setColor(QPalette::Disabled, QPalette::Text, secondary);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    if (appearance == Appearance::dark) {
        palette.setColor(QPalette::Button, QColor(0x2A, 0x2A, 0x28));
    } else {
        palette.setColor(QPalette::Button, QColor(0xEE, 0xEE, 0xEA));
    }
    return palette;
}

} // namespace td
