#pragma once
// A one-line label that shortens its text in the middle with "…" when the width offered is too
// small for it, and keeps the whole text as its tool tip.

#include <QLabel>
#include <QString>

namespace td {

class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    /// The text before shortening.
    const QString& fullText() const noexcept { return fullText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};

} // namespace td
