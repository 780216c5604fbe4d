/*
 * Lists failed moves as pairs of labels in a frame that is a popup window of its own. setLines()
 * swaps the whole list, which lives in one container widget, popUp() places and shows the frame,
 * and hideEvent() reports the closing.
 */
#include "Tandrel/Shell/FailedMovesPopup.hpp"

#include "Tandrel/Theme/ThemePalette.hpp"

#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace td {
namespace {

constexpr int padding = 16;
constexpr int spacing = 6;
constexpr int pixelSize = 12;

QLabel* lineLabel(const std::string& text, QFont::Weight weight, const QString& name) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setObjectName(name);
    // Plain text keeps Qt from reading markup into a file name that contains characters such as
    // "<".
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

FailedMovesPopup::FailedMovesPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("banner-details"));
    setFrameShape(QFrame::StyledPanel);
    setMaximumWidth(maximumPopupWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(0);
}

void FailedMovesPopup::setLines(const std::vector<FailedMoveLine>& lines) {
    // Owns the previous container from here on and deletes it, labels included, on return; on the
    // first call it is null.
    const std::unique_ptr<QWidget> previous(lines_);
    lines_ = new QWidget(this);
    auto* layout = new QVBoxLayout(lines_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (const FailedMoveLine& line : lines) {
        layout->addWidget(lineLabel(line.name, QFont::Medium, QStringLiteral("banner-details-name")));
        QLabel* reason = lineLabel(line.reason, QFont::Normal, QStringLiteral("banner-details-reason"));
        QPalette palette = reason->palette();
        palette.setColor(QPalette::WindowText, themeColor(ThemeColor::tdInk2, *this));
        reason->setPalette(palette);
        layout->addWidget(reason);
    }
    column_->addWidget(lines_, 0, Qt::AlignLeft);
    adjustSize();
}

void FailedMovesPopup::popUp(const QWidget& anchor) {
    // A popup is positioned in screen coordinates, so the anchor's bottom left corner is mapped to
    // them first.
    move(anchor.mapToGlobal(QPoint(0, anchor.height())));
    show();
}

void FailedMovesPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Hiding is the common end of a click outside and a close from code, so closed() covers both.
    emit closed();
}

} // namespace td
