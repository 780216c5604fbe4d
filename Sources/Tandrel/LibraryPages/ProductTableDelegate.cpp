/*
 * Paints a cell according to which roles the model answers: chips, a file's move, or plain text
 * through the base class. The two special painters let the style draw the background first, then
 * draw their content clipped to the cell. The button is only a picture, so `editorEvent` compares
 * a mouse release with the rectangle from `buttonRect`, the one used for painting, and emits
 * `fileActionPressed`. Nothing is remembered between calls.
 */
#include "Tandrel/LibraryPages/ProductTableDelegate.hpp"

#include "Tandrel/LibraryPages/ProductTableModel.hpp"
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/PathFont.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace td {
namespace {

constexpr int chipSpacing = 4;
constexpr int cellMargin = 4;
constexpr int actionSpacing = 6;
constexpr int buttonPixels = 11;
constexpr int buttonHeight = 20;
constexpr int buttonPadding = 8;

// Takes the font by value, so the caller's font keeps its size.
QFont buttonFont(QFont font) {
    font.setPixelSize(buttonPixels);
    return font;
}

// An option may come without a widget, in which case the application's style is used.
QStyle& styleOf(const QStyleOptionViewItem& option) {
    return option.widget != nullptr ? *option.widget->style() : *QApplication::style();
}

/// The item's background, selection and focus drawn as usual, without its text.
void paintBackground(QPainter& painter, const QStyleOptionViewItem& option) {
    QStyleOptionViewItem background = option;
    // The model also gives display text for chip and move cells. Left in place, it would be drawn
    // underneath the chips or the button.
    background.text.clear();
    styleOf(option).drawControl(QStyle::CE_ItemViewItem, &background, &painter, option.widget);
}

QColor textColour(const QStyleOptionViewItem& option, ThemeColor color) {
    // The highlight colour wins over the theme colour, so that text stays readable on the
    // selection's background.
    if (option.state.testFlag(QStyle::State_Selected)) {
        return option.palette.color(QPalette::HighlightedText);
    }
    return option.widget != nullptr ? themeColor(color, *option.widget)
                                    : themeColor(color, currentAppearance());
}

} // namespace

void ProductTableDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base class fills the option from the index, so it must run first or it would overwrite
    // the changes below.
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant color = index.data(ProductTableModel::themeColorRole);
    // Cells without a theme colour, such as a product's name, keep the palette's own text colour.
    if (color.isValid()) {
        const QColor colour = textColour(*option, static_cast<ThemeColor>(color.toInt()));
        option->palette.setColor(QPalette::Text, colour);
    }
    if (index.data(ProductTableModel::pathFontRole).toBool() && option->widget != nullptr) {
        option->font = pathFont(*option->widget);
        // The metrics must follow the font, since they are used to measure and shorten the text.
        // Eliding in the middle keeps both the start of a path and the file name at its end
        // visible.
        option->fontMetrics = QFontMetrics(option->font);
        option->textElideMode = Qt::ElideMiddle;
    }
}

QSize ProductTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(rowHeight);
    return size;
}

void ProductTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // A valid variant is the whole test: the model answers `chipsRole` for a product's Formats
    // cell and `fileActionRole` for a file row's Status cell.
    if (index.data(ProductTableModel::chipsRole).isValid()) {
        paintChips(*painter, option, index);
    } else if (index.data(ProductTableModel::fileActionRole).isValid()) {
        paintFileAction(*painter, option, index);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
}

void ProductTableDelegate::paintChips(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    paintBackground(painter, item);
    const auto chips = index.data(ProductTableModel::chipsRole).value<std::vector<FormatChipLook>>();
    const Appearance appearance =
        option.widget != nullptr ? appearanceOf(option.widget->palette()) : currentAppearance();
    painter.save();
    // Chips that don't fit are cut at the cell's edge instead of running into the next column. The
    // surrounding save and restore keep this clip from affecting later cells.
    painter.setClipRect(option.rect);
    int x = option.rect.left() + cellMargin;
    for (const FormatChipLook& chip : chips) {
        const QSize size = FormatChip::sizeFor(chip);
        const QRect rect(x, option.rect.center().y() - size.height() / 2 + 1, size.width(), size.height());
        FormatChip::paint(painter, rect, chip, appearance);
        x += size.width() + chipSpacing;
    }
    painter.restore();
}

// Painting and hit testing both pass the option they were given, so they measure with the same
// font and get the same rectangle. Changing the option in just one of them could move the button
// away from where it reacts.
QRect ProductTableDelegate::buttonRect(const QStyleOptionViewItem& option, const FileAction& action) {
    const QFontMetrics metrics(buttonFont(option.font));
    int x = option.rect.left() + cellMargin;
    if (action.note) {
        // The button starts after the note. A note 50 pixels wide puts it 4 + 50 + 6 = 60 pixels
        // from the cell's left edge.
        x += metrics.horizontalAdvance(QString::fromStdString(action.note->text)) + actionSpacing;
    }
    const int width = metrics.horizontalAdvance(QString::fromStdString(action.button)) + 2 * buttonPadding;
    // `QRect::center` rounds down for an even height, which the added 1 makes up for. In a row 26
    // high starting at 0 the centre is 12, so the button starts at 3 and leaves 3 pixels above and
    // below.
    return {x, option.rect.center().y() - buttonHeight / 2 + 1, width, buttonHeight};
}

void ProductTableDelegate::paintFileAction(QPainter& painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    paintBackground(painter, item);
    const auto action = index.data(ProductTableModel::fileActionRole).value<FileAction>();
    painter.save();
    painter.setClipRect(option.rect);
    // Taken from `option`, as in `buttonRect`, so the note drawn is as wide as the note measured
    // there.
    const QFont font = buttonFont(option.font);
    painter.setFont(font);
    if (action.note) {
        painter.setPen(textColour(item, action.note->color));
        const QRect noteRect(option.rect.left() + cellMargin, option.rect.top(), option.rect.width(),
                             option.rect.height());
        painter.drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(action.note->text));
    }
    QStyleOptionButton button;
    button.rect = buttonRect(option, action);
    button.text = QString::fromStdString(action.button);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    button.fontMetrics = QFontMetrics(font);
    styleOf(option).drawControl(QStyle::CE_PushButton, &button, &painter, option.widget);
    painter.restore();
}

bool ProductTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast relies on the event type checked above, as Qt delivers this type as a
        // `QMouseEvent`.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QVariant action = index.data(ProductTableModel::fileActionRole);
        if (mouse->button() == Qt::LeftButton && action.isValid() &&
            buttonRect(option, action.value<FileAction>()).contains(mouse->position().toPoint())) {
            emit fileActionPressed(index);
            // Returning true marks the event as handled and skips the base class. Other events,
            // and releases outside the button, still reach it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace td
