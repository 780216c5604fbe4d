// The gallery: the windows' shared pieces side by side in both appearances, one window each
// ("gallery-light" and "gallery-dark"), for the snapshot harness to picture and describe. It is
// run with TANDREL_SNAPSHOT set; a view or a sheet joins both windows with one line below.

#include "Tandrel/Snapshot/SnapshotHarness.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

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

/// The views each window shows, top to bottom.
void addViews(QVBoxLayout& column, Appearance appearance) {
    column.addWidget(new td::Hairline(true));
    column.addWidget(colorLabel(QStringLiteral("tdInk"), ThemeColor::tdInk, appearance));
    column.addWidget(new td::Hairline(false));
    column.addWidget(colorLabel(QStringLiteral("tdInk2"), ThemeColor::tdInk2, appearance));
    column.addWidget(colorLabel(QStringLiteral("tdMute"), ThemeColor::tdMute, appearance));
    column.addWidget(colorLabel(QStringLiteral("tdWarn"), ThemeColor::tdWarn, appearance));
    column.addWidget(colorLabel(QStringLiteral("tdBad"), ThemeColor::tdBad, appearance));
}

/// The sheets opened over each window once it is shown, as window-modal dialogs parented to it.
void openSheets([[maybe_unused]] QWidget& window) {}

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
    const auto light = galleryWindow(Appearance::light);
    const auto dark = galleryWindow(Appearance::dark);
    light->adjustSize();
    light->move(0, 0);
    dark->move(light->width() + 40, 0);
    for (QWidget* window : {light.get(), dark.get()}) {
        window->show();
        openSheets(*window);
    }
    snapshot.startupFinished();
    return application.exec();
}
