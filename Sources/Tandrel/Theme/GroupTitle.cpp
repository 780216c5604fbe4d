#include "Tandrel/Theme/GroupTitle.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"
#include "Tandrel/Theme/TitleFont.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace td {

namespace {

constexpr int headingPixelSize = 20;
constexpr int spacing = 10;
constexpr int paddingAbove = 40;
constexpr int paddingBelow = 10;
constexpr int ruleHeight = 2;

QLabel* textLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

/// The distance from a widget's top to its text's baseline, for a widget at its preferred height
/// whose single line of text is centred (a label at its own height has its text at the top).
int baselineOf(const QWidget& widget) {
    const QFontMetrics metrics(widget.font());
    return (widget.sizeHint().height() + metrics.ascent() - metrics.descent()) / 2;
}

int labelBaseline(const QLabel& label) {
    return QFontMetrics(label.font()).ascent();
}

} // namespace

GroupTitle::GroupTitle(const QString& text, QWidget* parent)
    : QWidget(parent), title_(textLabel(QStringLiteral("groupTitle-text"), this)),
      note_(textLabel(QStringLiteral("groupTitle-note"), this)), accessoryHolder_(new QWidget(this)),
      accessoryLayout_(new QVBoxLayout(accessoryHolder_)) {
    setObjectName(QStringLiteral("groupTitle"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title_->setText(text.toUpper());
    title_->setFont(titleFont(headingPixelSize));
    note_->hide();
    accessoryLayout_->setContentsMargins(0, 0, 0, 0);
    accessoryHolder_->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, paddingAbove, 0, paddingBelow);
    row->setSpacing(spacing);
    row->addWidget(title_, 0, Qt::AlignTop);
    row->addWidget(note_, 0, Qt::AlignTop);
    row->addWidget(accessoryHolder_, 0, Qt::AlignTop);
    row->addStretch(1);

    applyColours();
    alignBaselines();
}

QString GroupTitle::text() const {
    return title_->text();
}

QString GroupTitle::note() const {
    return note_->text();
}

void GroupTitle::setNote(const QString& note, const std::optional<QFont>& font) {
    note_->setText(note);
    // A font without resolved attributes makes the note take the row's font again.
    note_->setFont(font.value_or(QFont()));
    note_->setVisible(!note.isEmpty());
    alignBaselines();
}

void GroupTitle::setAccessory(QWidget* accessory) {
    if (accessory_ != nullptr) {
        accessoryLayout_->removeWidget(accessory_);
        accessory_->hide();
        accessory_->deleteLater();
    }
    accessory_ = accessory;
    if (accessory_ != nullptr) {
        accessoryLayout_->addWidget(accessory_);
    }
    accessoryHolder_->setVisible(accessory_ != nullptr);
    alignBaselines();
}

bool GroupTitle::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        alignBaselines();
    }
    return QWidget::event(event);
}

void GroupTitle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
    } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        alignBaselines();
    }
}

void GroupTitle::applyColours() {
    setTextColour(*title_, themeColor(ThemeColor::tdInk, *this));
    setTextColour(*note_, themeColor(ThemeColor::tdMute, *this));
}

/// Qt's box layouts align widgets by their edges only: each item is moved down by as much as its
/// baseline lies above the row's lowest one, so that the texts share one baseline.
void GroupTitle::alignBaselines() {
    const int titleBaseline = labelBaseline(*title_);
    const int noteBaseline = note_->isVisibleTo(this) ? labelBaseline(*note_) : 0;
    const int accessoryBaseline = accessory_ != nullptr ? baselineOf(*accessory_) : 0;
    const int rowBaseline = std::max({titleBaseline, noteBaseline, accessoryBaseline});
    title_->setContentsMargins(0, rowBaseline - titleBaseline, 0, 0);
    note_->setContentsMargins(0, rowBaseline - noteBaseline, 0, 0);
    accessoryLayout_->setContentsMargins(0, rowBaseline - accessoryBaseline, 0, 0);
}

void GroupTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - ruleHeight, width(), ruleHeight),
                     themeColor(ThemeColor::tdInk, *this));
}

} // namespace td
