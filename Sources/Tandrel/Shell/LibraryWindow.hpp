#pragma once
// The main window: the sidebar on the left; on the right the banners above the page that the
// sidebar's selection chooses; the toolbar with the format filter, the version-list check, the
// rescan and the search field; and the confirmation sheet of the library model's pending
// operation. It owns the window-wide view state (selection, format filter, search text) and keeps
// no data of its own beyond it.

#include "TDCore/Records/PluginFormat.hpp"
#include "Tandrel/Shell/LaunchOptions.hpp"
#include "Tandrel/Shell/LibraryWindowState.hpp"
#include "Tandrel/Shell/SidebarItem.hpp"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace td {

class Banners;
class ConfirmSheet;
class DiskFacts;
class LibraryModel;
class SavePanel;
class Sidebar;
class UpdatesPage;
class Workspace;

class LibraryWindow final : public QMainWindow {
    Q_OBJECT

public:
    /// The pages' shared services, handed to each page the window makes.
    struct Services {
        LibraryModel& model;
        DiskFacts& facts;
        Workspace& workspace;
        SavePanel& savePanel;
    };

    LibraryWindow(Services services, const StartOptions& options, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    const SidebarSelection& selection() const noexcept { return selection_; }
    std::optional<PluginFormat> format() const noexcept { return format_; }
    QString searchText() const;
    /// The page in front, and the page widget made for it.
    DetailPage detailPage() const noexcept { return shown_; }
    QWidget* page(DetailPage page) const;

    /// Replaces the selection with exactly that brand.
    void openBrand(const std::string& brandID);
    /// Replaces the selection with exactly the all-plugins page.
    void showPlugins();
    void setSelection(SidebarSelection selection);

private:
    void buildToolbar(const StartOptions& options);
    void buildContent();
    QWidget* makePage(DetailPage page);
    void presentUpdatesSheets(UpdatesPage& updates);
    void showDetail();
    void updateToolbar();
    void updateBanners();
    void followPending();
    void setFormat(std::optional<PluginFormat> format);
    void searchChanged();

    Services services_;
    /// The sandbox's start values the pages apply.
    const SandboxFlags sandbox_;
    SidebarSelection selection_;
    std::optional<PluginFormat> format_;
    DetailPage shown_ = DetailPage::scanning;

    Sidebar* sidebar_ = nullptr;
    Banners* banners_ = nullptr;
    QStackedWidget* detail_ = nullptr;
    std::map<DetailPage, QWidget*> pages_;
    QButtonGroup* formatGroup_ = nullptr;
    QToolButton* checkButton_ = nullptr;
    QToolButton* rescanButton_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPointer<ConfirmSheet> sheet_;
};

} // namespace td
