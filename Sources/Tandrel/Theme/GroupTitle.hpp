#pragma once
// The heading of a group inside a page: the upper-cased text in the title font at 20 px, then an
// optional note in `tdMute` and an optional accessory, over a full-width 2 px `tdInk` rule, with
// 40 px of space above and 10 px below.

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace td {

class GroupTitle final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString note READ note)

public:
    explicit GroupTitle(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QString note() const;

    /// Shows `note` after the heading in `font`, or else in the heading row's own font; an empty
    /// note shows nothing.
    void setNote(const QString& note, const std::optional<QFont>& font = std::nullopt);
    /// Places `accessory` after the note, taking it over; a null one removes the present one.
    void setAccessory(QWidget* accessory);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();
    void alignBaselines();

    QLabel* title_;
    QLabel* note_;
    QWidget* accessoryHolder_;
    QVBoxLayout* accessoryLayout_;
    QPointer<QWidget> accessory_;
};

} // namespace td
