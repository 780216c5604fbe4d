#pragma once
// The title at the top of a page: the text upper-cased in the title font, at most two lines in
// `tdInk`, shrinking from 52 px down to 26 px before its last line is elided.

#include "Tandrel/Theme/SectionTitleLayout.hpp"

#include <QWidget>

namespace td {

class SectionTitle final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize)

public:
    explicit SectionTitle(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    /// The layout at the widget's present width.
    SectionTitleLayout layout() const;
    int fontPixelSize() const { return layout().pixelSize; }
    /// The title font at the size the title is drawn at.
    QFont drawnFont() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace td
