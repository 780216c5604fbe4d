/*
 * Stacks a title and, when one is given, a hint as wrapping plain-text labels in a column without
 * margins. The hint alone gets a theme colour, set at construction and again whenever the palette
 * changes; the title keeps its inherited colour.
 */
#include "Tandrel/Theme/NoSearchResults.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

namespace td {

namespace {

QLabel* wrappingLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // A newly made policy has this flag off. With it the layout asks how tall the wrapped text is
    // at the width offered, so a narrow window adds lines instead of clipping them.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QFont titleFontOfNotice() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

NoSearchResults::NoSearchResults(const QString& title, const std::optional<QString>& hint, QWidget* parent)
    : QWidget(parent), title_(wrappingLabel(QStringLiteral("noSearchResults-title"), title, this)) {
    setObjectName(QStringLiteral("noSearchResults"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    title_->setFont(titleFontOfNotice());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(title_);
    // A hint holding an empty text still gets its label and the spacing above it, though hint()
    // then returns the same as without one.
    if (hint) {
        hint_ = wrappingLabel(QStringLiteral("noSearchResults-hint"), *hint, this);
        column->addWidget(hint_);
    }
    applyColours();
}

QString NoSearchResults::title() const {
    return title_->text();
}

QString NoSearchResults::hint() const {
    return hint_ != nullptr ? hint_->text() : QString();
}

void NoSearchResults::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
    }
}

void NoSearchResults::applyColours() {
    if (hint_ != nullptr) {
        // Only the text colour is set; the other roles stay inherited from the parent.
        QPalette palette;
        palette.setColor(QPalette::WindowText, themeColor(ThemeColor::tdInk2, *this));
        hint_->setPalette(palette);
    }
}

} // namespace td
