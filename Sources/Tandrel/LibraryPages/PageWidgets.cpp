/*
 * Builds the labels and list rows that pages are assembled from. Theme colours are looked up once,
 * against a reference widget, and stored in the label's own palette, so a later change of
 * appearance shows only when the colour is set again.
 */
#include "Tandrel/LibraryPages/PageWidgets.hpp"

#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

namespace td::pageWidgets {

QFont systemFont(int pixels, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

void setTextColor(QWidget& widget, ThemeColor color, const QWidget& reference) {
    QPalette palette = widget.palette();
    const QColor value = themeColor(color, reference);
    // Labels draw with the first of these roles and buttons with the second, so one call serves
    // both.
    palette.setColor(QPalette::WindowText, value);
    palette.setColor(QPalette::ButtonText, value);
    palette.setColor(QPalette::Text, value);
    widget.setPalette(palette);
}

QLabel* plainLabel(const std::string& text, const QString& name, std::optional<ThemeColor> color,
                   const QWidget& reference, const std::optional<QFont>& font) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setObjectName(name);
    // Without this, Qt guesses the format and would render a name containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    if (color) {
        setTextColor(*label, *color, reference);
    }
    if (font) {
        label->setFont(*font);
    }
    return label;
}

QWidget* hairlineRow(const QString& name, QLayout* content, int vertical, bool strong) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Hairline(strong));
    // This replaces margins the caller had set on the layout; the hairline stays outside the
    // padding.
    content->setContentsMargins(0, vertical, 0, vertical);
    column->addLayout(content);
    return row;
}

} // namespace td::pageWidgets
