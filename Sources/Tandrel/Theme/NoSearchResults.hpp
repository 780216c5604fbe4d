#pragma once
// The notice shown in place of a list when a search matches nothing: a title in the system font
// at 15 px, semibold, and an optional hint below in `tdInk2`, wrapping across the full width and
// never cut off below.

#include <QWidget>
#include <optional>

class QLabel;

namespace td {

class NoSearchResults final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString hint READ hint)

public:
    /// `title` and `hint` are texts as shown (already translated and filled in).
    explicit NoSearchResults(const QString& title, const std::optional<QString>& hint = std::nullopt,
                             QWidget* parent = nullptr);

    QString title() const;
    /// The hint, or an empty text when there is none.
    QString hint() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* title_;
    QLabel* hint_ = nullptr;
};

} // namespace td
