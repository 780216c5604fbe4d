#pragma once
// The page of the all-plug-ins entry and of the brands chosen in the sidebar: a header with the
// title, the counts, the export menu or the single brand's links and format chips, over the
// product table. The header follows the models; the table keeps its selection and unfolded rows
// while only the search changes, and starts afresh when the brands shown or the format filter do.

#include "TDApp/Environment/SearchQuery.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "Tandrel/LibraryPages/BrandPageDescription.hpp"
#include "Tandrel/Shell/Exporter.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QWidget>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QMenu;
class QVBoxLayout;

namespace td {

class DiskFacts;
class LibraryModel;
class ProductTable;
class SavePanel;
class Workspace;

class BrandPage final : public QWidget {
    Q_OBJECT

public:
    /// The models, the disk facts and the panels must outlive the page. It shows all plug-ins,
    /// every format and no search until told otherwise.
    BrandPage(LibraryModel& model, Workspace& workspace, DiskFacts& facts, SavePanel& savePanel,
              QWidget* parent = nullptr);

    /// None shows all plug-ins; a set shows those brands.
    void setBrands(std::optional<std::set<std::string>> brandIDs);
    void setFormat(std::optional<PluginFormat> format);
    void setQuery(const SearchQuery& query);

    /// What the header shows now.
    const BrandPageDescription& description() const noexcept { return description_; }
    ProductTable& table() const noexcept { return *table_; }
    /// Runs a rebuild that is waiting for the next turn of the event loop.
    void flush() { rebuildLater_.flush(); }

    /// Prepares the move that a chip's command stands for; nothing before the first scan.
    void runChip(const FormatChipButton& chip, ChipCommand command);
    /// The context menu of a chip, its one item wired to `runChip`.
    std::unique_ptr<QMenu> makeChipMenu(const FormatChipButton& chip);

protected:
    void changeEvent(QEvent* event) override;

private:
    BrandPageInputs inputs() const;
    void scheduleHeader();
    void scheduleRows();
    void rebuild();
    QWidget* makeHeader();
    QWidget* makeTitleRow(QWidget* parent);
    QWidget* makeSummaryRow(QWidget* parent);
    QWidget* makeFormatRow(QWidget* parent);

    LibraryModel& model_;
    Workspace& workspace_;
    DiskFacts& facts_;
    const Exporter exporter_;
    std::optional<std::set<std::string>> brandIDs_;
    std::optional<PluginFormat> format_;
    SearchQuery query_;
    BrandPageDescription description_;
    bool headerDirty_ = true;
    bool rowsDirty_ = true;
    /// The table key the table's state belongs to.
    std::optional<std::string> shownKey_;
    CoalescedRebuild rebuildLater_{[this] { rebuild(); }};
    QVBoxLayout* headerSlot_ = nullptr;
    QWidget* header_ = nullptr;
    ProductTable* table_ = nullptr;
};

} // namespace td
