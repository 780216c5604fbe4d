#pragma once
// The bar of a storage chart: a track 10 px high and at least 60 px wide, filled from its leading
// edge in `tdInk` for its share of the width and outlined in `tdLine2`.

#include <QWidget>

namespace td {

class StorageBar final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double share READ share)

public:
    static constexpr int height = 10;
    static constexpr int minimumWidth = 60;

    /// `share` from 0 to 1 of the track is filled.
    explicit StorageBar(double share, QWidget* parent = nullptr);

    double share() const noexcept { return share_; }

    QSize sizeHint() const override { return {minimumWidth, height}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double share_;
};

} // namespace td
