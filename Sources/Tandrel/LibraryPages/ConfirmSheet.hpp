#pragma once
// The sheet in which the user confirms or cancels the library model's pending operation. It shows
// the operation's summary as it was prepared and never changes the plan: the confirm button runs
// it, "Cancel" or any other dismissal drops it, and the sheet closes by itself as soon as the
// model no longer holds this operation.

#include "TDApp/Library/PendingOperation.hpp"
#include "Tandrel/LibraryPages/ConfirmSheetContent.hpp"
#include "Tandrel/Theme/ThemeColor.hpp"

#include <QDialog>
#include <QPalette>
#include <string>
#include <vector>

class QLayout;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace td {

class LibraryModel;

class ConfirmSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 560;

    /// A window-modal sheet over `parent` for `pending`. The model must outlive the sheet.
    ConfirmSheet(LibraryModel& model, const PendingOperation& pending, QWidget* parent = nullptr);

    /// The identifier of the operation the sheet was opened for.
    const std::string& operationID() const noexcept { return operationID_; }

    /// Ends the sheet once. A rejection (Escape, "Cancel", closing the window) also drops the
    /// model's pending operation, and only when it is still this sheet's.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    /// A widget's palette role drawn in a theme colour, applied again when the appearance changes.
    struct Tint {
        QWidget* widget;
        QPalette::ColorRole role;
        ThemeColor color;
    };

    void addTitle(const ConfirmSheetContent& content);
    void addText(const ColoredText& text, const char* name);
    void addDestinations(const std::vector<ConfirmDestinationRow>& rows);
    void addFileList(const std::string& label, const std::string& text);
    void addWarning(const ConfirmWarning& warning, const char* name);
    void addButtons(const ConfirmSheetContent& content);
    void tint(QWidget& widget, QPalette::ColorRole role, ThemeColor color);
    void applyTints();
    void showFiles(bool shown);
    /// Fixes the height to what the content needs at the sheet's width.
    void fitHeight();
    bool holdsOperation() const;
    void followModel();

    LibraryModel& model_;
    const std::string operationID_;
    QVBoxLayout* column_ = nullptr;
    QToolButton* filesToggle_ = nullptr;
    QTextEdit* files_ = nullptr;
    std::vector<Tint> tints_;
    bool ended_ = false;
};

} // namespace td
