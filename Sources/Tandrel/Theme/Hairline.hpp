#pragma once
// The one-point separator between rows: `tdInk` when strong, else `tdLine`, as wide as offered.

#include <QWidget>

namespace td {

class Hairline final : public QWidget {
    Q_OBJECT

public:
    explicit Hairline(bool strong = false, QWidget* parent = nullptr);

    bool isStrong() const noexcept { return strong_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool strong_;
};

} // namespace td
