#include "Tandrel/Relief/ReliefPanel.hpp"

#include "Tandrel/Relief/ReliefBackground.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace td {
namespace {

/// The card: `tdBg` at opacity 0.92, so that the relief shows faintly through; no border, square
/// corners. It is as wide as offered up to its greatest width, whatever its content.
class ReliefCard final : public QWidget {
public:
    explicit ReliefCard(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("relief-card"));
        setMaximumWidth(ReliefPanel::cardMaximumWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    }

    QSize sizeHint() const override { return {maximumWidth(), QWidget::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor background = themeColor(ThemeColor::tdBg, *this);
        background.setAlphaF(background.alphaF() * 0.92F);
        QPainter(this).fillRect(rect(), background);
    }
};

void centreLines(QLabel& label) {
    label.setAlignment((label.alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter);
}

} // namespace

ReliefPanel::ReliefPanel(double seed, QWidget* parent)
    : QWidget(parent), background_(new ReliefBackground(seed, this)), card_(new ReliefCard(this)),
      column_(new QVBoxLayout(card_)) {
    setObjectName(QStringLiteral("relief-panel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column_->setSpacing(12);
    column_->setContentsMargins(34, 26, 34, 26);
    column_->setAlignment(Qt::AlignCenter);

    // Both layers in one cell: the background fills it, the card (made later, so in front) is
    // centred. Children are clipped to the panel's bounds.
    auto* const stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(background_, 0, 0);
    stack->addWidget(card_, 0, 0, Qt::AlignCenter);
}

void ReliefPanel::addContent(QWidget* content) {
    auto* const ownLabel = qobject_cast<QLabel*>(content);
    if (ownLabel != nullptr) {
        centreLines(*ownLabel);
    }
    for (auto* const label : content->findChildren<QLabel*>()) {
        centreLines(*label);
    }
    // A wrapping label takes the card's full width, so that its height is measured at the width
    // it is given; its lines are centred all the same.
    const bool wraps = ownLabel != nullptr && ownLabel->wordWrap();
    column_->addWidget(content, 0, wraps ? Qt::Alignment() : Qt::AlignHCenter);
}

} // namespace td
