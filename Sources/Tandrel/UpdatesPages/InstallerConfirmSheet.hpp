#pragma once
// The sheet in which the user confirms downloading installers: the files with their sizes in a
// list that scrolls beyond 220 px, the total and the folder, the note about checking, and the
// space line that disables "Download" when the folder's volume is too full. "Download" calls the
// download action, then closes the sheet; "Cancel" or any other dismissal only closes it.

#include "TDApp/Updates/InstallerConfirmation.hpp"

#include <QDialog>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace td {

struct InstallerConfirmRow;

class InstallerConfirmSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 520;
    static constexpr int listMaximumHeight = 220;

    /// A window-modal sheet over `parent`; `download` runs when the user confirms.
    InstallerConfirmSheet(const InstallerConfirmation& confirmation, std::function<void()> download,
                          QWidget* parent = nullptr);

    const InstallerConfirmation& confirmation() const noexcept { return confirmation_; }

    /// Downloads, when enabled, and closes.
    void accept() override;

private:
    void addFileList(const std::vector<InstallerConfirmRow>& files, QVBoxLayout& layout);

    InstallerConfirmation confirmation_;
    std::function<void()> download_;
    bool enabled_ = true;
};

} // namespace td
