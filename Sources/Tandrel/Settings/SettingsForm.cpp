/*
 * Builds a scrolling column whose sections each hold an optional title and a framed box.
 * `addSection` returns the box's row layout, and the label methods find the box again through that
 * layout's parent widget, so they need a layout that is installed on one. Colours follow the theme
 * in two ways: the box looks up its outline at each paint, while tinted widgets are recorded and
 * tinted again on a palette change.
 */
#include "Tandrel/Settings/SettingsForm.hpp"

#include "Tandrel/Theme/ThemeFonts.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace td {
namespace {

constexpr int margin = 20;
constexpr int sectionSpacing = 18;
constexpr int boxPadding = 12;
constexpr int rowSpacing = 6;
constexpr double cornerRadius = 6;

/// The framed box of a section's rows, outlined in `tdLine`.
class SectionBox final : public QWidget {
public:
    explicit SectionBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeColor(ThemeColor::tdLine, *this), 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen is centred on its path. Moved in by half a pixel, the sides of a box 100
        // wide cover exactly columns 0 and 99, so the outline is neither clipped nor smeared over
        // two pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
};

} // namespace

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so long labels wrap; with the horizontal bar off,
    // users have no bar to reach anything wider.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* const content = new QWidget(this);
    content->setObjectName(QStringLiteral("settings-form"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSpacing(sectionSpacing);
    // The stretch takes up spare height and so keeps the sections at the top. It must stay the
    // last item, because `addSection` inserts just before it.
    column_->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    // `setWidget` turns this on for the widget it is given, so it can be switched off only
    // afterwards.
    content->setAutoFillBackground(false);
}

QVBoxLayout& SettingsForm::addSection(const QString& header) {
    auto* const section = new QWidget(widget());
    auto* const stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(rowSpacing);
    if (!header.isEmpty()) {
        auto* const title = new QLabel(header, section);
        title->setObjectName(QStringLiteral("settings-section-header"));
        title->setTextFormat(Qt::PlainText);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        stack->addWidget(title);
    }
    auto* const box = new SectionBox(section);
    auto* const rows = new QVBoxLayout(box);
    rows->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    rows->setSpacing(rowSpacing);
    stack->addWidget(box);
    // Sections go above the closing stretch.
    column_->insertWidget(column_->count() - 1, section);
    // With two sections already there, the count was 3 and the new one went in at index 2.
    return *rows;
}

QLabel& SettingsForm::addLabel(QVBoxLayout& section, const QString& text, const char* name) {
    auto* const label = new QLabel(text, section.parentWidget());
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    section.addWidget(label);
    return *label;
}

QLabel& SettingsForm::addNote(QVBoxLayout& section, const QString& text, const char* name) {
    QLabel& note = addLabel(section, text, name);
    note.setFont(fontOfPixels(note.font(), notePixels));
    tint(note, QPalette::WindowText, ThemeColor::tdMute);
    return note;
}

void SettingsForm::tint(QWidget& widget, QPalette::ColorRole role, ThemeColor color) {
    tints_.add(widget, role, color, *this);
}

void SettingsForm::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        tints_.apply(*this);
    }
}

} // namespace td
