#pragma once
// The small popup under the result banner's "Show details" button that lists each file that was
// not moved, by name, with the reason under it.

#include "Tandrel/Shell/BannersDescription.hpp"

#include <QFrame>
#include <vector>

class QVBoxLayout;

namespace td {

class FailedMovesPopup final : public QFrame {
    Q_OBJECT

public:
    static constexpr int maximumPopupWidth = 420;

    explicit FailedMovesPopup(QWidget* parent);

    /// Replaces the listed moves.
    void setLines(const std::vector<FailedMoveLine>& lines);
    /// Opens under `anchor`, left edges aligned.
    void popUp(const QWidget& anchor);

signals:
    /// The popup closed, by the user or by the banners.
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* lines_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

} // namespace td
