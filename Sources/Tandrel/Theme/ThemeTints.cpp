/*
 * Keeps one entry per widget and role and writes its theme colour into the widget's palette, at
 * once on add and again for the whole list on apply.
 */
#include "Tandrel/Theme/ThemeTints.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

namespace td {

void ThemeTints::add(QWidget& widget, QPalette::ColorRole role, ThemeColor color, const QWidget& reference) {
    for (Tint& tint : tints_) {
        if (tint.widget == &widget && tint.role == role) {
            tint.color = color;
            apply(tint, reference);
            return;
        }
    }
    tints_.push_back({&widget, role, color});
    apply(tints_.back(), reference);
}

void ThemeTints::apply(const QWidget& reference) const {
    for (const Tint& tint : tints_) {
        apply(tint, reference);
    }
}

void ThemeTints::apply(const Tint& tint, const QWidget& reference) {
    if (!tint.widget) {
        return;
    }
    // Starting from the widget's current palette keeps the roles that other entries have set.
    QPalette palette = tint.widget->palette();
    palette.setColor(tint.role, themeColor(tint.color, reference));
    tint.widget->setPalette(palette);
}

} // namespace td
