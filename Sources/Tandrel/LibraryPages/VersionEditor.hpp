#pragma once
// The sheet in which the latest version of one product is set by hand, or a hand-set one cleared
// so that the found one counts again. It knows no model: its presenter's save action takes the
// typed text and answers whether it was accepted. An accepted text closes the sheet; a refused one
// turns the hint into an error until the sheet closes.

#include <QDialog>
#include <functional>
#include <qcoro/qcorotask.h>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace td {

struct ProductUpdate;

class VersionEditor final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 340;

    /// Takes the text; true when it was accepted and stored. Runs on the main thread.
    using SaveAction = std::function<QCoro::Task<bool>(std::string)>;

    /// A window-modal sheet over `parent` for `update`.
    VersionEditor(const ProductUpdate& update, SaveAction save, QWidget* parent = nullptr);

    /// The field's first text: the hand-set version (a latest release without a source), else
    /// empty.
    static std::string initialText(const ProductUpdate& update);

    /// Whether a refused text has turned the hint into an error.
    bool isInvalid() const noexcept { return invalid_; }
    /// Whether a save is under way; further presses wait for it and do nothing meanwhile.
    bool isCommitting() const noexcept { return committing_; }

    /// Saves the typed text, then closes (accepted) or marks the hint (refused). Resumes when the
    /// save has answered; a call while a save is under way does nothing.
    QCoro::Task<> commit();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    const SaveAction save_;
    QLineEdit* field_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    bool invalid_ = false;
    bool committing_ = false;
};

} // namespace td
