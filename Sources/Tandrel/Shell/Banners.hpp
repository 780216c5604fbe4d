#pragma once
// The column of full-width banners above the library pages: files being moved or the last move's
// result, the list being updated after a rescan, the notice to move the application, the request
// to allow the helper and the folders the scan could not read. Rebuilt from the library model at
// most once per turn of the event loop; each button makes one model call.

#include "Tandrel/Shell/BannersDescription.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace td {

class FailedMovesPopup;
class LibraryModel;

class Banners final : public QWidget {
    Q_OBJECT

public:
    /// `executablePath` is the running application's; `reasonText` words a failed move.
    Banners(LibraryModel& model, std::string executablePath, ReasonText reasonText,
            QWidget* parent = nullptr);

    /// Whether the parent of each of the environment's plug-in roots (`rootParents`) is writable,
    /// in root order, as judged away from the main thread. Until it is given every parent counts as
    /// writable.
    void setRootParentsWritable(std::vector<bool> writable);

    /// The rows shown now, top to bottom.
    const std::vector<BannerRow>& description() const noexcept { return description_; }
    /// Whether the failed moves' popup is open.
    bool isShowingDetails() const noexcept { return showDetails_; }

private:
    BannerInputs inputs() const;
    void scheduleRebuild();
    void rebuild();
    QWidget* makeRow(const BannerRow& row);
    QWidget* makeActivityRow(const BannerRow& row);
    QWidget* makeResultRow(const BannerRow& row);
    QWidget* makeMessageRow(const BannerRow& row);
    QWidget* makeHelperRow(const BannerRow& row);
    QPushButton* makeButton(const BannerButton& button, const BannerRow& row);
    void act(BannerAction action, const BannerRow& row, const QWidget& button);
    void showDetails(const BannerRow& row, const QWidget& anchor);

    LibraryModel& model_;
    const std::string executablePath_;
    const ReasonText reasonText_;
    std::vector<bool> rootParentsWritable_;
    std::vector<BannerRow> description_;
    CoalescedRebuild rebuildLater_{[this] { rebuild(); }};
    QVBoxLayout* column_ = nullptr;
    QWidget* rows_ = nullptr;
    FailedMovesPopup* details_ = nullptr;
    bool showDetails_ = false;
};

} // namespace td
