/*
 * Builds labels, buttons and margin-free boxes. Font sizes pass through ofPixels, which reads the
 * widget's resolution, and colours are resolved against a reference widget and written into the
 * palette. Labels and small buttons take their font from the parent, so it must not be null there.
 */
#include "Tandrel/UpdatesPages/UpdatesWidgetKit.hpp"

#include "Tandrel/Texts/QtText.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace td::updateswidgets {
namespace {

constexpr double smallControlPixels = 11;

// At 96 dots per inch, 11 pixels become 11 * 72 / 96 = 8.25 points; at 72 they stay 11.
QFont ofPixels(QFont font, const QWidget& widget, double pixels) {
    // Pixel sizes are whole numbers: a fractional size is given in points at the widget's
    // logical resolution.
    font.setPointSizeF(pixels * 72.0 / widget.logicalDpiY());
    return font;
}

} // namespace

QFont fontOf(const QWidget& widget, double pixels, QFont::Weight weight) {
    QFont font = ofPixels(widget.font(), widget, pixels);
    font.setWeight(weight);
    return font;
}

QFont monospacedFont(const QWidget& widget, double pixels) {
    return ofPixels(QFontDatabase::systemFont(QFontDatabase::FixedFont), widget, pixels);
}

// Three roles are set so that one call suits labels, text fields and buttons alike. The colours
// are fixed at the time of the call, so a change of appearance needs another.
void tint(QWidget& widget, ThemeColor color, const QWidget& reference) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, themeColor(color, reference));
    palette.setColor(QPalette::Text, themeColor(color, reference));
    palette.setColor(QPalette::ButtonText, themeColor(color, reference));
    widget.setPalette(palette);
}

QLabel* label(const std::string& text, ThemeColor color, QWidget* parent, double pixels,
              QFont::Weight weight) {
    auto* const out = new QLabel(qText(text), parent);
    // Without this QLabel guesses the format, and a name that contains tags could be drawn as
    // markup.
    out->setTextFormat(Qt::PlainText);
    out->setFont(fontOf(*parent, pixels, weight));
    tint(*out, color, *parent);
    return out;
}

QLabel* wrappingLabel(const std::string& text, ThemeColor color, QWidget* parent, double pixels,
                      QFont::Weight weight) {
    QLabel* const out = label(text, color, parent, pixels, weight);
    out->setWordWrap(true);
    return out;
}

QPushButton* button(const std::string& text, QWidget* parent, bool small, bool prominent) {
    auto* const out = new QPushButton(qText(text), parent);
    if (small) {
        out->setFont(fontOf(*parent, smallControlPixels));
    }
    if (prominent) {
        out->setDefault(true);
    }
    // Qt makes buttons in a dialog auto-default, so a focused one would take over Return; with
    // that off, the explicit default above still holds.
    out->setAutoDefault(false);
    out->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return out;
}

QHBoxLayout* row(QWidget* owner, int spacing) {
    // With an owner the box becomes that widget's layout, so the widget must not have one yet;
    // with null it can be nested in another.
    auto* const layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* column(QWidget* owner, int spacing) {
    auto* const layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace td::updateswidgets
