#pragma once
// One line of text in `tdInk2` followed by a short tail in a colour of its own (a version marker,
// a count of failures). When the width is too small the main text is shortened with "…" where
// asked and the tail stays whole; the tool tip, when set, is the caller's.

#include "Tandrel/Theme/ThemeColor.hpp"

#include <QString>
#include <QWidget>

namespace td {

class TwoToneLine final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    TwoToneLine(const QString& text, const QString& tail, ThemeColor tailColor, Qt::TextElideMode elision,
                QWidget* parent = nullptr);

    /// The whole line as shown at full width.
    QString text() const { return text_ + tail_; }
    const QString& mainText() const noexcept { return text_; }
    const QString& tail() const noexcept { return tail_; }
    ThemeColor tailColor() const noexcept { return tailColor_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QString text_;
    const QString tail_;
    const ThemeColor tailColor_;
    const Qt::TextElideMode elision_;
};

} // namespace td
