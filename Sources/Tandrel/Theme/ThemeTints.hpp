#pragma once
// Widgets whose palette roles are drawn in theme colours, remembered so that the colours can be
// applied again when the window's appearance changes (on its PaletteChange event). A widget that
// is gone by then is passed over.

#include "Tandrel/Theme/ThemeColor.hpp"

#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace td {

class ThemeTints final {
public:
    /// Draws `role` of `widget` in `color` for the appearance of `reference`, now and at every
    /// later `apply`; replaces the colour given earlier for the same role of the widget.
    void add(QWidget& widget, QPalette::ColorRole role, ThemeColor color, const QWidget& reference);
    /// Applies every tint again for the appearance of `reference`.
    void apply(const QWidget& reference) const;

private:
    struct Tint {
        QPointer<QWidget> widget;
        QPalette::ColorRole role;
        ThemeColor color;
    };
    static void apply(const Tint& tint, const QWidget& reference);

    std::vector<Tint> tints_;
};

} // namespace td
