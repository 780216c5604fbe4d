#pragma once
// The painted chip of one plug-in format: its label in the system font at 11 px, medium weight,
// 5 px padding left and right, 16 px high, in a square 1 px border without fill.

#include "Tandrel/Theme/FormatChipLook.hpp"

#include <QFont>
#include <QWidget>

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FormatChipLook look_;
};

} // namespace td
