#pragma once
// A button drawn as its text alone, in a theme colour, on one line: the plain and borderless
// buttons of the library pages. An elided one gives way to its neighbours and cuts its text short
// with "…"; an underlined one reads as a link.

#include "Tandrel/Theme/ThemeColor.hpp"

#include <QAbstractButton>

namespace td {

class TextButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Style {
        ThemeColor color = ThemeColor::tdInk;
        bool underlined = false;
        bool elided = false;
    };

    TextButton(const QString& text, Style style, QWidget* parent = nullptr);

    const Style& buttonStyle() const noexcept { return style_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
};

} // namespace td
