#pragma once
// The painted chip of one plug-in format: its label in the system font at 11 px, medium weight,
// 5 px padding left and right, 16 px high, in a square 1 px border without fill.

#include "Tandrel/Theme/FormatChipLook.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <QFont>
#include <QWidget>

class QPainter;

namespace td {

class FormatChip final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(bool struck READ isStruck)

public:
    explicit FormatChip(FormatChipLook look, QWidget* parent = nullptr);

    const FormatChipLook& look() const noexcept { return look_; }
    QString text() const { return QString::fromStdString(look_.label); }
    bool isStruck() const noexcept { return look_.struck; }

    /// The chip's font: the system font at 11 px, medium weight, struck through when `struck`.
    static QFont chipFont(bool struck);
    /// The size a chip of `look` takes.
    static QSize sizeFor(const FormatChipLook& look);
    /// Draws a chip of `look` filling `rect`, in the colours of `appearance`: for painters that
    /// draw chips without a widget of their own, such as a table's cells.
    static void paint(QPainter& painter, const QRect& rect, const FormatChipLook& look,
                      Appearance appearance);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FormatChipLook look_;
};

} // namespace td
