#pragma once
// The storage page: how much disk space the plug-in files take, as a summary line, bar charts by
// format, type and brand and a table of the largest plug-ins, with the buttons that prepare moving
// Unused to the Trash or one format to Unused, and brand and product names that open the brand.
// Rebuilt at most once per turn of the event loop from the library model and the search.

#include "TDApp/Environment/SearchQuery.hpp"
#include "Tandrel/LibraryPages/StorageDescription.hpp"
#include "Tandrel/Theme/CoalescedRebuild.hpp"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QVBoxLayout;

namespace td {

class LibraryModel;
class PageScroll;

class StoragePage final : public QWidget {
    Q_OBJECT

public:
    using OpenBrand = std::function<void(const std::string& brandID)>;

    StoragePage(LibraryModel& model, OpenBrand openBrand, QWidget* parent = nullptr);

    /// Takes the window's search; an equal query changes nothing.
    void setQuery(const SearchQuery& query);

    /// What the page shows now; none before the first scan.
    const std::optional<StorageDescription>& description() const noexcept { return description_; }
    const StorageViewState& viewState() const noexcept { return view_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRebuild() { rebuildLater_.schedule(); }
    void rebuild();
    void addSummary(QVBoxLayout& column, const StorageDescription& page);
    void addCharts(QVBoxLayout& column, const StorageDescription& page);
    void addBrandChart(QVBoxLayout& chart, const StorageDescription& page);
    void addProducts(QVBoxLayout& column, const StorageDescription& page);
    QWidget* productRow(const StorageProductRow& row);
    QWidget* barRow(const StorageBarRow& row, QWidget* accessory);
    QWidget* brandRow(const StorageBrandRow& row);
    /// A borderless button in `tdInk2` that flips `flag`, padded 10 above and below.
    QWidget* toggleButton(const std::string& title, const QString& name, bool StorageViewState::*flag);
    void prepare(const StorageMove& move);

    LibraryModel& model_;
    const OpenBrand openBrand_;
    SearchQuery query_;
    StorageViewState view_;
    std::optional<StorageDescription> description_;
    PageScroll* scroll_ = nullptr;
    CoalescedRebuild rebuildLater_{[this] { rebuild(); }};
};

} // namespace td
