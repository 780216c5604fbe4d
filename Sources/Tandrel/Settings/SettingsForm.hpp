#pragma once
// The grouped form both tabs of the settings window are built in: a scrolling column of sections,
// each an optional heading over a framed box of rows, with notes in the note font and colour.
// Texts drawn in theme colours follow the appearance.

#include "Tandrel/Theme/ThemeColor.hpp"
#include "Tandrel/Theme/ThemeTints.hpp"

#include <QScrollArea>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace td {

class SettingsForm final : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    /// A new section at the end, under `header` when it is not empty; its rows go into the
    /// returned column.
    QVBoxLayout& addSection(const QString& header = {});
    /// A wrapping plain-text label of `name` at the end of `section`.
    QLabel& addLabel(QVBoxLayout& section, const QString& text, const char* name);
    /// A note: the system font at 12 pixels in `tdMute`.
    QLabel& addNote(QVBoxLayout& section, const QString& text, const char* name);
    /// Draws `role` of `widget` in `color`, now and after every change of appearance.
    void tint(QWidget& widget, QPalette::ColorRole role, ThemeColor color);

protected:
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* column_ = nullptr;
    ThemeTints tints_;
};

} // namespace td
