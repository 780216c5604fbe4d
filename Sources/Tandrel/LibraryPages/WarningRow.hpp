#pragma once
// A warning inside a sheet: the style's warning triangle, the text wrapping beside it and an
// optional button, framed by a one-pixel `tdWarn` border. The owner colours the text and button.

#include <QFrame>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

namespace td {

class WarningRow final : public QFrame {
    Q_OBJECT

public:
    WarningRow(const QString& text, const std::optional<QString>& actionTitle, QWidget* parent = nullptr);

    QLabel& label() const noexcept { return *label_; }
    /// The action's button; none without an action.
    QPushButton* button() const noexcept { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace td
