/*
 * Renders an excerpt as a styled, read-only text document. `setExcerpt` keeps a copy and rebuilds
 * the document from it, writing fonts and the bullet colour into the text itself. Since those do
 * not follow the palette, `changeEvent` recolours the widget and rebuilds from the kept copy
 * whenever the palette changes.
 */
#include "Tandrel/UpdatesPages/ReleaseNotesTextView.hpp"

#include "Tandrel/Theme/ThemeFonts.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace td {
namespace {

constexpr int basePixels = 13;
constexpr int titlePixels = 15;
constexpr int horizontalPadding = 24;
constexpr int verticalPadding = 20;
constexpr int blockSpacing = 8;
constexpr int lineSpacing = 3;
constexpr int titleBottom = 6;
constexpr int headingTop = 8;
constexpr int bulletIndent = 16;

QTextCharFormat characters(const QFont& base, int pixels, bool semibold) {
    QTextCharFormat format;
    QFont font = fontOfPixels(base, pixels);
    if (semibold) {
        font.setWeight(QFont::DemiBold);
    }
    format.setFont(font);
    return format;
}

QTextBlockFormat paragraph(double top) {
    QTextBlockFormat format;
    format.setTopMargin(top);
    // `LineDistanceHeight` adds these pixels between lines, on top of the font's own line height.
    format.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    return format;
}

} // namespace

ReleaseNotesTextView::ReleaseNotesTextView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("notes-text"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An item's text starts at the tab after its bullet, where its later lines start.
    setTabStopDistance(bulletIndent);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    applyColors();
}

void ReleaseNotesTextView::setExcerpt(const ReleaseNotesExcerpt& excerpt) {
    excerpt_ = excerpt;
    clear();
    // The padding inside the scrolling area: the root frame's margins scroll with the text.
    QTextFrameFormat frame = document()->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setLeftMargin(horizontalPadding);
    frame.setRightMargin(horizontalPadding);
    frame.setTopMargin(verticalPadding);
    frame.setBottomMargin(verticalPadding);
    document()->rootFrame()->setFrameFormat(frame);
    const QFont base = font();
    QTextCursor cursor(document());
    // An empty document already holds one block, so the title formats that one; inserting a block
    // here would leave an empty line above it.
    cursor.setBlockFormat(paragraph(0));
    cursor.insertText(QString::fromStdString(excerpt.title), characters(base, titlePixels, true));
    const QColor bullet = themeColor(ThemeColor::tdMute, *this);
    // The first block sits 8 + 6 = 14 pixels below the title, or 14 + 8 = 22 if it is a heading.
    // After it `top` falls to 8, so later headings get 16 and other blocks 8.
    double top = blockSpacing + titleBottom;
    for (const NotesBlock& block : excerpt.blocks) {
        const QString text = QString::fromStdString(block.text);
        switch (block.kind.kind()) {
        case NotesBlock::Kind::Case::heading:
            cursor.insertBlock(paragraph(top + headingTop));
            cursor.insertText(text, characters(base, basePixels, true));
            break;
        case NotesBlock::Kind::Case::item: {
            QTextBlockFormat format = paragraph(top);
            // The margin of 16 and the indent of -16 cancel out on the first line, which puts the
            // bullet at 0; wrapped lines start at 16, level with the text after the tab.
            format.setLeftMargin(bulletIndent);
            format.setTextIndent(-bulletIndent);
            cursor.insertBlock(format);
            QTextCharFormat mark = characters(base, basePixels, false);
            mark.setForeground(bullet);
            cursor.insertText(QStringLiteral("•\t"), mark);
            cursor.insertText(text, characters(base, basePixels, false));
            break;
        }
        case NotesBlock::Kind::Case::text:
            cursor.insertBlock(paragraph(top));
            cursor.insertText(text, characters(base, basePixels, false));
            break;
        }
        top = blockSpacing;
    }
    // Inserting through a separate cursor does not place the view, so the widget's own cursor is
    // moved to show the title first.
    moveCursor(QTextCursor::Start);
}

void ReleaseNotesTextView::applyColors() {
    // The window's own background, so the web view below does not show through.
    applyingColors_ = true;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, colors.color(QPalette::Window));
    colors.setColor(QPalette::Text, themeColor(ThemeColor::tdInk, *this));
    setPalette(colors);
    applyingColors_ = false;
}

void ReleaseNotesTextView::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applyingColors_) {
        applyColors();
        // The rebuild also scrolls back to the start and drops a selection. Before the first
        // excerpt is set it works on the default one.
        setExcerpt(excerpt_);
    }
}

} // namespace td
