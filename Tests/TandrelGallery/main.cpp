// The gallery: the windows' shared pieces side by side in both appearances, one window each
// ("gallery-light" and "gallery-dark"), for the snapshot harness to picture and describe. It is
// run with TANDREL_SNAPSHOT set; a view or a sheet joins both windows with one line below.

#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/ConfirmSheet.hpp"
#include "Tandrel/Relief/ReliefPanel.hpp"
#include "Tandrel/Snapshot/SnapshotHarness.hpp"
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/GroupTitle.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/SectionTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

using td::Appearance;
using td::ThemeColor;

/// A label in a theme colour, named after the colour.
QLabel* colorLabel(const QString& name, ThemeColor color, Appearance appearance) {
    auto* label = new QLabel(QStringLiteral("Text in %1").arg(name));
    label->setObjectName(QStringLiteral("label-") + name);
    QPalette palette; // only the ink; the rest comes from the window
    palette.setColor(QPalette::WindowText, td::themeColor(color, appearance));
    label->setPalette(palette);
    return label;
}

/// A row of format chips in each of their looks.
QWidget* chipRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("chips"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(
        new td::FormatChip(td::formatChipLook(td::PluginFormat::au, std::nullopt, true, false)));
    layout->addWidget(new td::FormatChip(td::formatChipLook(td::PluginFormat::vst3, 12, true, false)));
    layout->addWidget(new td::FormatChip(td::formatChipLook(td::PluginFormat::aax, 0, false, false)));
    layout->addWidget(new td::FormatChip(td::formatChipLook(td::PluginFormat::clap, 3, false, true)));
    layout->addStretch();
    return row;
}

QWidget* groupTitle() {
    auto* title = new td::GroupTitle(QStringLiteral("Instruments"));
    title->setNote(QStringLiteral("4 plugins"));
    return title;
}

QWidget* reliefPanel() {
    auto* panel = new td::ReliefPanel(2.2);
    panel->setObjectName(QStringLiteral("relief-panel"));
    panel->setMinimumHeight(220);
    auto* text = new QLabel(QStringLiteral("Scanning plugin folders…"));
    panel->addContent(text);
    return panel;
}

/// The views each window shows, top to bottom.
void addViews(QVBoxLayout& column, Appearance appearance) {
    column.addWidget(new td::SectionTitle(QStringLiteral("All plugins")));
    column.addWidget(new td::SectionTitle(
        QStringLiteral("A brand whose name is far too long for two lines of the title")));
    column.addWidget(groupTitle());
    column.addWidget(chipRow());
    column.addWidget(new td::NoSearchResults(QStringLiteral("No results for “zzz”"),
                                             QStringLiteral("Check the spelling or try another search.")));
    column.addWidget(reliefPanel());
    column.addWidget(new td::Hairline(true));
    column.addWidget(colorLabel(QStringLiteral("tdInk"), ThemeColor::tdInk, appearance));
    column.addWidget(new td::Hairline(false));
    column.addWidget(colorLabel(QStringLiteral("tdInk2"), ThemeColor::tdInk2, appearance));
    column.addWidget(colorLabel(QStringLiteral("tdMute"), ThemeColor::tdMute, appearance));
    column.addWidget(colorLabel(QStringLiteral("tdWarn"), ThemeColor::tdWarn, appearance));
    column.addWidget(colorLabel(QStringLiteral("tdBad"), ThemeColor::tdBad, appearance));
}

td::PendingOperation pendingOf(td::OperationKind kind, td::BatchOrigin origin, int plugins, int data) {
    td::ConfirmationSummary summary(td::OperationPlan{kind, std::move(origin), {}, {}}, {});
    summary.pluginFileCount = plugins;
    summary.dataFileCount = data;
    return {"gallery", {}, std::move(summary)};
}

/// The three sheets: a move to Unused with data files and a format filter, the Intel group, and an
/// undo of a move to the Trash.
std::vector<td::PendingOperation> sheetOperations() {
    auto unused = pendingOf(td::OperationKind::moveToUnused, td::BatchOrigin::selection(), 3, 2);
    unused.summary.destinations = {{td::PluginFormat::vst3, 2, "~/Library/Audio/Plug-Ins/VST3 (Unused)"},
                                   {td::PluginFormat::au, 1, "/Library/Audio/Plug-Ins/Components (Unused)"}};
    unused.summary.totalBytes = 48'300'000;
    unused.summary.fileNames = {"Echo.component", "Echo.vst3", "Reverb.vst3"};
    unused.summary.filter = td::PluginFormat::vst3;
    unused.summary.hiddenByFilterCount = 2;
    unused.summary.needsHelperCount = 1;
    auto intel = pendingOf(td::OperationKind::moveToUnused,
                           td::BatchOrigin::issueGroup(td::IssueKind::intelOnly), 4, 0);
    intel.summary.runningDAWs = {"Live", "Logic Pro"};
    auto undo = pendingOf(td::OperationKind::undo,
                          td::BatchOrigin::undo("batch", td::OperationKind::moveToTrash), 1, 0);
    undo.summary.skippedCount = 1;
    return {unused, intel, undo};
}

/// The sheets opened over each window once it is shown, as window-modal dialogs parented to it.
void openSheets(QWidget& window, td::LibraryModel& model) {
    const char* const names[] = {"sheet-unused", "sheet-intel", "sheet-undo-trash"};
    int index = 0;
    for (const auto& pending : sheetOperations()) {
        auto* sheet = new td::ConfirmSheet(model, pending, &window);
        sheet->setObjectName(window.objectName() + QStringLiteral("-") + QLatin1String(names[index++]));
        sheet->setWindowModality(Qt::WindowModal);
        sheet->show();
    }
}

std::unique_ptr<QWidget> galleryWindow(Appearance appearance) {
    const bool dark = appearance == Appearance::dark;
    auto window = std::make_unique<QWidget>();
    window->setObjectName(dark ? QStringLiteral("gallery-dark") : QStringLiteral("gallery-light"));
    window->setWindowTitle(dark ? QStringLiteral("Gallery (dark)") : QStringLiteral("Gallery (light)"));
    window->setPalette(td::paletteFor(appearance));
    window->setAutoFillBackground(true);
    window->setMinimumWidth(420);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    addViews(*column, appearance);
    column->addStretch();
    return window;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    td::SnapshotHarness snapshot(td::SnapshotHarness::environmentFolder());
    // The sheets read a library model; one over an empty sandbox serves them all.
    const QTemporaryDir sandbox;
    td::LibraryModel model(td::AppEnvironment::sandbox(td::FileURL(sandbox.path().toStdString())));
    const auto light = galleryWindow(Appearance::light);
    const auto dark = galleryWindow(Appearance::dark);
    light->adjustSize();
    light->move(0, 0);
    dark->move(light->width() + 40, 0);
    for (QWidget* window : {light.get(), dark.get()}) {
        window->show();
        openSheets(*window, model);
    }
    snapshot.startupFinished();
    return application.exec();
}
