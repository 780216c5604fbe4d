#pragma once
// An empty or waiting state's message: a card holding the caller's content, centred over a
// relief background that fills the panel. Each state passes a seed of its own.

#include <QWidget>

class QVBoxLayout;

namespace td {

class ReliefBackground;

class ReliefPanel final : public QWidget {
    Q_OBJECT

public:
    /// The card's greatest width, padding included.
    static constexpr int cardMaximumWidth = 420;

    explicit ReliefPanel(double seed, QWidget* parent = nullptr);

    /// Puts `content` at the end of the card's column, centred; the panel takes ownership. Labels
    /// in it (and `content` itself, if it is one) centre their lines.
    void addContent(QWidget* content);

    ReliefBackground& background() const noexcept { return *background_; }
    QWidget& card() const noexcept { return *card_; }

private:
    ReliefBackground* background_;
    QWidget* card_;
    QVBoxLayout* column_;
};

} // namespace td
